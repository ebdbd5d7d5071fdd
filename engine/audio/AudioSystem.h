#pragma once
// The runtime's audio: the output backend, the listener's volume and pause, and the clock
// that tells every source when its sounds end (so headless runs know it too).

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/RuntimeService.h"

namespace engine {

class AudioSource;

class AudioSystem : public RuntimeService {
 public:
  AudioSystem();
  ~AudioSystem() override;

  // The current runtime's audio system.
  static AudioSystem& Current();

  // Silent until the executable installs the device backend; voices already playing stay
  // tracked but are not carried over to the new backend.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  // Audio time in seconds: real time since start-up, held while the listener is paused.
  double Now() const;

  float listenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float volume);
  bool listenerPaused() const { return listenerPaused_; }
  void SetListenerPaused(bool paused);

  // Enabled sources register, so a frame only visits those.
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);

  // Starts delayed sounds that are due and retires sounds that have ended.
  void OnUpdate() override;

 private:
  double RealNow() const;

  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  float listenerVolume_ = 1;
  bool listenerPaused_ = false;
  double pausedSince_ = 0;  // real time the listener paused
  double pausedTotal_ = 0;  // real seconds spent paused before
};

}  // namespace engine
