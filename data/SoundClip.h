#pragma once
// A holder of one authored audio clip, so a scene can hand a sound to the sound manager.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Korvane {

class SoundClip : public engine::Component {
 public:
  engine::AudioClipPtr audioClip;

  const engine::AudioClipPtr& AudioClip() const { return audioClip; }

  void Serialize(engine::Fields& f) override;
};

}  // namespace Korvane
