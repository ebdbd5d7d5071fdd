/*
 * Plays clips on SDL_mixer channels, opening the device on the first Play and keeping decoded
 * chunks by clip id. A voice id is separate from its channel: channelOwner_ records which voice
 * last took each channel, and later calls look the channel up there. When a channel is reused the
 * old id no longer matches, so late calls for the finished voice do nothing instead of touching
 * the new sound.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int kInitialChannels = 32;
// Doubling from 32 gets here in three steps: 64, 128, 256.
constexpr int kMaxChannels = 256;
}  // namespace

void SdlAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

SdlAudioBackend::SdlAudioBackend() = default;

SdlAudioBackend::~SdlAudioBackend() {
  if (state_ != State::Open) return;
  // Playback halts before the chunks it reads from are freed, and the chunks are freed before the
  // mixer closes.
  Mix_HaltChannel(-1);
  decoded_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::EnsureOpen() {
  // Failed is final: later calls return false at once, so the warning is logged once and the
  // device is not tried again.
  if (state_ != State::Closed) return state_ == State::Open;
  std::string error;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
  } else if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    // Undoes the subsystem start, since the destructor cleans up only in the Open state.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (!error.empty()) {
    state_ = State::Failed;
    Log::Warning("Audio: no audio device (" + error + "), sound is silent");
    return false;
  }
  Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; Ogg falls back to the built-in one
  // Sized by the count the mixer reports, so a channel number can index this table directly. 0
  // marks a channel no voice has claimed.
  channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
  state_ = State::Open;
  return true;
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClipPtr& clip) {
  // Clips that are gone free their decoded samples.
  std::erase_if(decoded_, [](const auto& entry) { return entry.second.clip.expired(); });
  auto it = decoded_.find(clip->id());
  if (it != decoded_.end()) return it->second.chunk.get();
  // The stream reads the clip's bytes in place, without a copy; the 1 passed below makes the mixer
  // close the stream whether or not decoding succeeds.
  SDL_RWops* rw = SDL_RWFromConstMem(clip->bytes().data(), static_cast<int>(clip->bytes().size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    Log::Error("Audio: cannot decode \"" + clip->name() + "\": " + Mix_GetError());
    return nullptr;
  }
  // Holds the clip weakly, so the cache does not keep it alive and the sweep above can notice when
  // it is gone.
  decoded_[clip->id()] = Decoded{clip, std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk)};
  return chunk;
}

VoiceId SdlAudioBackend::Play(const AudioClipPtr& clip, bool loop, float volume, bool paused) {
  if (!clip || !EnsureOpen()) return 0;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return 0;
  // The loop argument counts extra repeats: 0 plays once, -1 repeats without end.
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 && channelOwner_.size() < static_cast<size_t>(kMaxChannels)) {
    // The table grows together with the mixer's channels; the new slots start unowned, and the
    // play is tried once more.
    channelOwner_.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(channelOwner_.size()) * 2)), 0);
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (channel < 0 || static_cast<size_t>(channel) >= channelOwner_.size()) {
    Log::Warning("Audio: no free channel for \"" + clip->name() + "\"");
    return 0;
  }
  VoiceId id = next_++;
  channelOwner_[static_cast<size_t>(channel)] = id;  // a finished voice's channel is taken over
  // A channel keeps its volume from the sound before, so it is set for each new voice. The 0..1
  // range maps to 0..MIX_MAX_VOLUME, rounded: with a maximum of 128, 0.5 gives 64.
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (paused) Mix_Pause(channel);
  return id;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
  if (voice == 0) return -1;
  auto it = std::find(channelOwner_.begin(), channelOwner_.end(), voice);
  return it == channelOwner_.end() ? -1 : static_cast<int>(it - channelOwner_.begin());
}

void SdlAudioBackend::Stop(VoiceId voice) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channelOwner_[static_cast<size_t>(channel)] = 0;
}

void SdlAudioBackend::SetPaused(VoiceId voice, bool paused) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  if (paused)
    Mix_Pause(channel);
  else
    Mix_Resume(channel);
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
  int channel = ChannelOf(voice);
  if (channel >= 0)
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlAudioBackend::IsSounding(VoiceId voice) const {
  int channel = ChannelOf(voice);
  // Mix_Playing also counts a paused channel as playing.
  return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace engine
