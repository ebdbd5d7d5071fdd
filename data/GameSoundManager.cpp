#include "data/GameSoundManager.h"

#include "engine/core/ComponentRegistry.h"

namespace Korvane {

ENGINE_COMPONENT(GameSoundManager);

void GameSoundManager::OnInit(const CaptionData& settings) {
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

void GameSoundManager::StopSound() {
  if (soundSource && soundSource->isPlaying()) soundSource->Stop();
}

void GameSoundManager::PlayMusic(const engine::AudioClipPtr& clip) {
  if (!clip || !musicSource) return;
  musicSource->clip = clip;
  musicSource->loop = true;
  if (!IsMusicOff()) musicSource->Play();
}

void GameSoundManager::PauseMusic() {
  if (musicSource) musicSource->Pause();
}

void GameSoundManager::ResumeMusic() {
  if (musicSource) musicSource->UnPause();
}

void GameSoundManager::StopMusic() {
  if (musicSource) musicSource->Stop();
}

}  // namespace Korvane
