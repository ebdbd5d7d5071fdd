#pragma once
// A sound emitter on an object: one main sound (Play, loop, delay) and overlapping one-shots.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  bool loop = false;         // read when the main sound starts
  bool playOnAwake = true;   // plays `clip` whenever the source becomes enabled

  bool mute() const { return mute_; }
  void set_mute(bool mute);  // keeps playing, unheard
  float volume() const { return volume_; }
  void set_volume(float volume);  // 0..1

  // Starts `clip` from its beginning, replacing the main sound (one-shots go on).
  void Play();
  // The same after `seconds` of audio time; the source counts as playing meanwhile.
  void PlayDelayed(float seconds);
  // The older form of the same: the delay counted in samples at 44,100 Hz.
  static constexpr double kDelaySampleRate = 44100.0;
  void Play(std::uint64_t delaySamples);
  // Plays a clip once over whatever this source already plays.
  void PlayOneShot(const AudioClipPtr& oneShot);
  // Ends the main sound and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // A sound of this source (main or one-shot) is due or sounding and the source is not paused.
  bool isPlaying() const;

  void Serialize(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;

  // Called by AudioSystem: start delayed sounds that are due, retire ended ones; and
  // pass listener changes on to the backend.
  void Refresh();
  void ApplyVolume();
  void ApplyPaused();
  // The old backend's voices mean nothing to a new one: they go on unheard.
  void OnBackendChanged();

 private:
  struct Voice {
    AudioClipPtr clip;
    double startAt = 0;  // audio time
    bool loop = false;
    bool started = false;  // handed to the backend
    VoiceId id = 0;
  };

  AudioSystem& System() const;
  double Now() const;  // the audio time, held while this source is paused
  bool Ended(const Voice& voice, double now) const;
  bool CanPlay(const char* what) const;
  void Start(Voice& voice);
  void Halt(Voice& voice);
  float EffectiveVolume() const;
  bool EffectivePaused() const;
  template <class Fn> void ForEachVoice(Fn fn);

  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
  bool mute_ = false;
  float volume_ = 1;
  bool paused_ = false;
  double pausedAt_ = 0;
};

}  // namespace engine
