#pragma once
// Sound output through SDL2_mixer. The device opens at the first sound; without one the
// backend logs once and stays silent (sources still track their sounds).

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
 public:
  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  VoiceId Play(const AudioClipPtr& clip, bool loop, float volume, bool paused) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;

  bool deviceOpen() const { return state_ == State::Open; }
  // Whether the mixer is still sounding the voice.
  bool IsSounding(VoiceId voice) const;

 private:
  enum class State { Closed, Open, Failed };
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct Decoded {
    std::weak_ptr<const AudioClip> clip;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
  };

  bool EnsureOpen();
  Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
  int ChannelOf(VoiceId voice) const;  // -1 when the voice no longer owns a channel

  State state_ = State::Closed;
  std::unordered_map<std::uint64_t, Decoded> decoded_;  // by clip id
  std::vector<VoiceId> channelOwner_;
  VoiceId next_ = 1;
};

}  // namespace engine
