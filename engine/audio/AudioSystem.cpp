/*
 * Owns the output backend and a pausable clock, and passes listener changes and the per-frame
 * Refresh to the registered sources. Sources read the clock, volume and pause back from here, so a
 * new value is stored before they are notified.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {}
AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Current() { return Runtime::Current().Service<AudioSystem>(); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  backend_ = std::move(backend);
  // The old backend is already destroyed here, so sources must drop their voice ids without
  // calling Stop on them.
  for (AudioSource* s : sources_) s->OnBackendChanged();
}

double AudioSystem::RealNow() const {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->time().realtimeSinceStartup : 0.0;
}

double AudioSystem::Now() const {
  // Paused at real time 10 and resumed at 14, the clock holds at 10 and pausedTotal_ becomes 4, so
  // real time 15 reads as 11.
  return (listenerPaused_ ? pausedSince_ : RealNow()) - pausedTotal_;
}

void AudioSystem::SetListenerVolume(float volume) {
  listenerVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  for (AudioSource* s : sources_) s->ApplyVolume();
}

void AudioSystem::SetListenerPaused(bool paused) {
  // A repeated pause must not move pausedSince_, nor a repeated resume add the same span twice.
  if (paused == listenerPaused_) return;
  if (paused)
    pausedSince_ = RealNow();
  else
    pausedTotal_ += RealNow() - pausedSince_;
  listenerPaused_ = paused;
  for (AudioSource* s : sources_) s->ApplyPaused();
}

void AudioSystem::Register(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
    sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(sources_, source); }

void AudioSystem::OnUpdate() {
  for (AudioSource* s : sources_) s->Refresh();
}

}  // namespace engine
