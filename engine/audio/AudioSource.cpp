/*
 * Tracks one optional main voice and a list of one-shots against the audio clock, and mirrors them
 * to the backend. Whether a sound has ended is worked out from its start time and clip length, not
 * asked of the backend, so a voice whose id is 0 still runs its course. Play calls create voices,
 * Refresh starts the delayed ones and retires the finished ones, and Stop drops them all. Volume
 * and pause combine the source's own setting with the listener's, and are pushed again whenever
 * either changes.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Absorbs float drift in summed frame deltas, as the routine waits do.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

ENGINE_COMPONENT(AudioSource);

void AudioSource::Serialize(Fields& f) {
  Resources::Field(f, "clip", clip);
  f("loop", loop);
  f("playOnAwake", playOnAwake);
  // Mute and volume hand over their setters, so a value set that way is clamped and reaches voices
  // already sounding.
  f("mute", mute_, [this](bool muted) { set_mute(muted); });
  f("volume", volume_, [this](float vol) { set_volume(vol); });
}

AudioSystem& AudioSource::System() const { return gameObject().runtime().Service<AudioSystem>(); }

// While paused this stays at pausedAt_, so a one-shot added during a pause is stamped with that
// moment and UnPause later shifts it along with the rest.
double AudioSource::Now() const { return paused_ ? pausedAt_ : System().Now(); }

// A looping voice never ends. Otherwise a clip of 1.5 s started at 2.0 ends once the clock reaches
// 3.5, less the tolerance.
bool AudioSource::Ended(const Voice& voice, double now) const {
  return !voice.loop && now + kTimeTolerance >= voice.startAt + voice.clip->length();
}

float AudioSource::EffectiveVolume() const { return mute_ ? 0.0f : volume_ * System().listenerVolume(); }

bool AudioSource::EffectivePaused() const { return paused_ || System().listenerPaused(); }

template <class Fn>
void AudioSource::ForEachVoice(Fn fn) {
  if (main_) fn(*main_);
  for (Voice& v : oneShots_) fn(v);
}

void AudioSource::set_mute(bool mute) {
  mute_ = mute;
  ApplyVolume();
}

// NaN would pass through clamp unchanged, so a non-finite volume becomes full volume instead.
void AudioSource::set_volume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  ApplyVolume();
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning("AudioSource " + name() + ": " + what + " on a disabled source plays nothing");
  return false;
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::Play(std::uint64_t delaySamples) {
  PlayDelayed(static_cast<float>(static_cast<double>(delaySamples) / kDelaySampleRate));
}

void AudioSource::PlayDelayed(float seconds) {
  if (!CanPlay("Play")) return;
  if (!clip) {
    Log::Warning("AudioSource " + name() + ": Play without a clip");
    return;
  }
  // Resuming comes first: it shifts the one-shots that go on, and it lets Now() below read the
  // running clock instead of the held one.
  UnPause();
  if (main_) Halt(*main_);
  double delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
  main_ = Voice{clip, Now() + delay, loop};
  // A delayed voice is left unstarted for Refresh to pick up once startAt is reached.
  if (delay == 0) Start(*main_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot) {
  if (!CanPlay("PlayOneShot")) return;
  if (!oneShot) {
    Log::Warning("AudioSource " + name() + ": PlayOneShot without a clip");
    return;
  }
  oneShots_.push_back(Voice{oneShot, Now(), false});
  Start(oneShots_.back());
}

void AudioSource::Stop() {
  ForEachVoice([this](Voice& v) { Halt(v); });
  main_.reset();
  oneShots_.clear();
  // No ApplyPaused is needed, because no voices remain to be told.
  paused_ = false;
}

void AudioSource::Pause() {
  if (paused_) return;
  pausedAt_ = System().Now();
  paused_ = true;
  ApplyPaused();
}

void AudioSource::UnPause() {
  if (!paused_) return;
  // Sounds resume where they were: their schedule moves by the time spent paused.
  double shift = System().Now() - pausedAt_;
  ForEachVoice([shift](Voice& v) { v.startAt += shift; });
  paused_ = false;
  ApplyPaused();
}

// Checks the clock itself, because a voice that ended since the last Refresh is still in the list.
// A listener pause does not make this false; it only holds the clock.
bool AudioSource::isPlaying() const {
  if (paused_) return false;
  double now = Now();
  if (main_ && !Ended(*main_, now)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const Voice& v) { return !Ended(v, now); });
}

// The backend may answer 0 when it cannot play. The voice still counts as started, so Refresh does
// not try again and retires it by time.
void AudioSource::Start(Voice& voice) {
  voice.started = true;
  voice.id = System().backend().Play(voice.clip, voice.loop, EffectiveVolume(), EffectivePaused());
}

void AudioSource::Halt(Voice& voice) {
  if (voice.started && voice.id != 0) System().backend().Stop(voice.id);
  voice.id = 0;
}

void AudioSource::Refresh() {
  if (paused_) return;
  double now = Now();
  if (main_ && !main_->started && now + kTimeTolerance >= main_->startAt) Start(*main_);
  // This follows the start above on purpose: after a long frame a delayed sound can be both due
  // and over, and is then started and retired in one call.
  if (main_ && main_->started && Ended(*main_, now)) {
    Halt(*main_);
    main_.reset();
  }
  std::erase_if(oneShots_, [&](Voice& v) {
    if (!Ended(v, now)) return false;
    Halt(v);
    return true;
  });
}

void AudioSource::ApplyVolume() {
  float volume = EffectiveVolume();
  AudioBackend& backend = System().backend();
  ForEachVoice([&](Voice& v) {
    if (v.id != 0) backend.SetVolume(v.id, volume);
  });
}

void AudioSource::ApplyPaused() {
  bool paused = EffectivePaused();
  AudioBackend& backend = System().backend();
  ForEachVoice([&](Voice& v) {
    if (v.id != 0) backend.SetPaused(v.id, paused);
  });
}

void AudioSource::OnBackendChanged() {
  // Only the id is cleared. started stays true, so Refresh will not replay these voices on the new
  // backend.
  ForEachVoice([](Voice& v) { v.id = 0; });
}

void AudioSource::OnEnable() {
  // Registering is what brings the Refresh calls, without which delayed sounds would not start and
  // ended ones would stay listed.
  System().Register(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  System().Unregister(this);
}

}  // namespace engine
