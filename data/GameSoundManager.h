#pragma once
// The game's two sound channels: one for overlapping one-shots and one for looping music,
// muted from the saved switches.

#include "data/SaveRecords.h"
#include "data/SoundClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Korvane {

class GameSoundManager : public engine::Component {
 public:
  // Mutes the channels whose saved switch is off; `settings` is the save's record, read later.
  void OnInit(const CaptionData& settings);
  // Turning sound on in the settings brings the one-shots back at once, not only at the
  // next start.
  void SetSoundChannelOn(bool on);

  // Once on the sound channel, over whatever plays; nothing without a clip.
  void PlayOneSound(const engine::AudioClipPtr& audioClip);
  void PlayOneSound(const SoundClip* clip);
  void StopSound();
  // Loops the holder's clip on the music channel (playing unless music is off); the fade
  // times are not used.
  void PlayMusic(const SoundClip* clip, float volumeUpTime);
  void PauseMusic();
  void ResumeMusic();
  void StopMusic(float volumeDownTime);
  bool IsSoundOff() const { return settings_ && settings_->SoundOn == 0; }
  bool IsMusicOff() const { return settings_ && settings_->MusicOn == 0; }

  engine::Ref<engine::AudioSource> soundSource;
  engine::Ref<engine::AudioSource> musicSource;
  engine::AudioClipPtr LeaderBoardRollAudio;
  engine::AudioClipPtr LeaderBoardFinishAudio;
  engine::AudioClipPtr TNTBombAudio;

  void Serialize(engine::Fields& f) override;

 private:
  const CaptionData* settings_ = nullptr;
};

}  // namespace Korvane
