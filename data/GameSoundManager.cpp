/*
 * Routes one-shot sounds to soundSource and looping music to musicSource, and skips a channel
 * whose source is not set. OnInit applies the saved switches as mutes and keeps the settings
 * record for later checks of the music switch.
 */
#include "data/GameSoundManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Resources.h"

namespace Korvane {

ENGINE_COMPONENT(GameSoundManager);

void GameSoundManager::Serialize(engine::Fields& f) {
  f("soundSource", soundSource);
  f("musicSource", musicSource);
  engine::Resources::Field(f, "LeaderBoardRollAudio", LeaderBoardRollAudio);
  engine::Resources::Field(f, "LeaderBoardFinishAudio", LeaderBoardFinishAudio);
  engine::Resources::Field(f, "TNTBombAudio", TNTBombAudio);
}

void GameSoundManager::OnInit(const CaptionData& settings) {
  // Only the address is kept, so the record must outlive its use here; a later change to MusicOn
  // is seen by the next PlayMusic.
  settings_ = &settings;
  if (soundSource) soundSource->set_mute(settings.SoundOn == 0);
  if (musicSource) musicSource->set_mute(settings.MusicOn == 0);
}

void GameSoundManager::SetSoundChannelOn(bool on) {
  if (soundSource) soundSource->set_mute(!on);
}

void GameSoundManager::PlayOneSound(const engine::AudioClipPtr& audioClip) {
  if (audioClip && soundSource) soundSource->PlayOneShot(audioClip);
}

void GameSoundManager::PlayOneSound(const SoundClip* clip) {
  if (clip) PlayOneSound(clip->AudioClip());
}

void GameSoundManager::StopSound() {
  if (soundSource && soundSource->isPlaying()) soundSource->Stop();
}

void GameSoundManager::PlayMusic(const SoundClip* holder, float) {
  if (!holder || !holder->AudioClip() || !musicSource) return;
  // Clip and loop are set even while music is off, so the source already holds the new track.
  musicSource->clip = holder->AudioClip();
  musicSource->loop = true;
  if (!IsMusicOff()) musicSource->Play();
}

void GameSoundManager::PauseMusic() {
  if (musicSource) musicSource->Pause();
}

void GameSoundManager::ResumeMusic() {
  if (musicSource) musicSource->UnPause();
}

void GameSoundManager::StopMusic(float) {
  if (musicSource) musicSource->Stop();
}

}  // namespace Korvane
