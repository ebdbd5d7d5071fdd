#pragma once
// The simpler helper plane: its arrival brings the giant down at once; it only carries the
// sound of that.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

class Helicopter : public engine::Component {
 public:
  // Scene values.
  engine::Ref<engine::AudioSource> AudioSourceHelicopter;
  engine::AudioClipPtr AudioClipExplosion;

  // Plays the explosion once.
  void Fire();

  void Serialize(engine::Fields& f) override;
};
