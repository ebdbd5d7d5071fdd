#pragma once
// Headless output: plays nothing, but keeps what would be heard for tests to inspect.

#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
 public:
  struct Voice {
    std::string clip;
    bool loop = false;
    float volume = 1;
    bool paused = false;
  };

  VoiceId Play(const AudioClipPtr& clip, bool loop, float volume, bool paused) override;
  void Stop(VoiceId voice) override { voices_.erase(voice); }
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;

  // The voices started and not yet stopped, by id.
  const std::map<VoiceId, Voice>& voices() const { return voices_; }
  long long playCount() const { return plays_; }

 private:
  std::map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
  long long plays_ = 0;
};

}  // namespace engine
