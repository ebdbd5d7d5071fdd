#pragma once
// What the audio system asks of a sound output: start, stop, pause and set the volume of voices.

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

// A playing sound in a backend; 0 means "not heard" (no device, or it failed).
using VoiceId = std::uint64_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts the clip from its beginning at volume 0..1.
  virtual VoiceId Play(const AudioClipPtr& clip, bool loop, float volume, bool paused) = 0;
  // Voices the backend no longer knows (ended, replaced) are ignored.
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
};

}  // namespace engine
