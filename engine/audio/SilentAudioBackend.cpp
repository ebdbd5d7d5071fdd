/*
 * Records started voices in a map instead of sounding them. Ids count up from 1, leaving 0 to mean
 * no voice, and entries stay until Stop, since nothing here ends a sound.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

VoiceId SilentAudioBackend::Play(const AudioClipPtr& clip, bool loop, float volume, bool paused) {
  if (!clip) return 0;
  ++plays_;
  VoiceId id = next_++;
  voices_[id] = Voice{clip->name(), loop, volume, paused};
  return id;
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
  // Looks the id up with find, because indexing the map would create an entry for an unknown
  // voice.
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

}  // namespace engine
