#pragma once
// A laser beam drawn as a two-point line along its object's forward axis: it ends on the
// first car or road it meets, sparks there, and hurts an unprotected car on every physics step.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector4.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class LineRenderer;
class ParticleSystem;
}  // namespace engine

class Zeph_Laser : public engine::Component {
 public:
  // Scene values.
  engine::Ref<engine::GameObject> HitEffect;
  float HitOffset = 0;
  float MaxLength = 0;
  float MainTextureLength = 1;   // main texture tiles per unit of beam length
  float NoiseTextureLength = 1;  // noise texture tiles per unit of beam length

  // Run time.
  engine::Ref<engine::LineRenderer> Laser;
  engine::Vector4 Length{1, 1, 1, 1};  // x, y: main texture scale; z, w: noise texture scale
  bool LaserSaver = false;
  bool UpdateSaver = false;
  std::vector<engine::Ref<engine::ParticleSystem>> Effects;
  std::vector<engine::Ref<engine::ParticleSystem>> Hit;
  // The ray cast's fixed buffer. Two entries, taken in the order the query answers them, as
  // the beam has always done; with three or more colliders on the ray it may pass the nearest.
  std::array<engine::RaycastHit, 2> m_Results;

  // Switches the beam off for good and stops its effects.
  void DisablePrepare();

  void Serialize(engine::Fields& f) override;
  void Start() override;
  void FixedUpdate() override;
};
