/*
 * Casts a ray along the object's forward axis in the physics step and fits the beam to the result:
 * the line's end, the hit effect, the texture scales and the damage. Start gathers the line and
 * the particle systems, and FixedUpdate does the rest until DisablePrepare sets UpdateSaver.
 * Length carries the texture scales from one step to the next.
 */
#include "play/Zeph_Laser.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "play/GameLogic.h"
#include "play/PlayerLogic.h"
#include "play/ProjectLayers.h"
#include "play/ReceiveLaserDamageTrigger.h"

ENGINE_COMPONENT(Zeph_Laser);

namespace {

std::vector<engine::Ref<engine::ParticleSystem>> EffectsUnder(const engine::GameObject* root) {
  std::vector<engine::Ref<engine::ParticleSystem>> out;
  if (!root) return out;
  for (engine::ParticleSystem* ps : root->GetComponentsInChildren<engine::ParticleSystem>()) out.emplace_back(ps);
  return out;
}

}  // namespace

void Zeph_Laser::Serialize(engine::Fields& f) {
  f("HitEffect", HitEffect);
  f("HitOffset", HitOffset);
  f("MaxLength", MaxLength);
  f("MainTextureLength", MainTextureLength);
  f("NoiseTextureLength", NoiseTextureLength);
}

void Zeph_Laser::Start() {
  Laser = GetComponent<engine::LineRenderer>();
  Effects = EffectsUnder(&gameObject());
  Hit = EffectsUnder(HitEffect.get());
}

void Zeph_Laser::DisablePrepare() {
  if (engine::LineRenderer* line = Laser.get()) line->set_enabled(false);
  // Nothing here clears this flag, so FixedUpdate stops before its ray cast and cannot switch the
  // line on again.
  UpdateSaver = true;
  for (auto& effect : Effects)
    if (engine::ParticleSystem* ps = effect.get(); ps && ps->isPlaying()) ps->Stop();
}

void Zeph_Laser::FixedUpdate() {
  engine::LineRenderer* line = Laser.get();
  if (!line) return;
  // The scales measured on the previous step.
  if (engine::MaterialPtr mat = line->material()) {
    mat->SetTextureScale("_MainTex", {Length.x, Length.y});
    mat->SetTextureScale("_Noise", {Length.z, Length.w});
  }
  if (UpdateSaver) return;

  const engine::Vector3 from = transform().position();
  const engine::Vector3 forward = transform().forward();
  line->SetPosition(0, from);
  const GameLogic* logic = GameLogic::Instance();
  // Without a level object the mask is built from the same two kinds of layer, one bit per layer
  // number.
  const int mask = logic ? (logic->ReceiveEnemyAttackLayerMask | logic->RoadLayerMask)
                         : (1 << ProjectLayers::ReceiveEnemyAttack) | (1 << ProjectLayers::Road);
  const int count = engine::Physics::RaycastNonAlloc(from, forward, m_Results, MaxLength, mask);
  engine::GameObject* hitEffect = HitEffect.get();

  // On a miss the beam runs its full MaxLength and only the hit effects stop; the beam's other
  // effects go on.
  if (count == 0) {
    const engine::Vector3 end = from + forward * MaxLength;
    line->SetPosition(1, end);
    if (hitEffect) hitEffect->transform().set_position(end);
    for (auto& effect : Hit)
      if (engine::ParticleSystem* ps = effect.get(); ps && ps->isPlaying()) ps->Stop();
    // Scaling with the length keeps the tiles the same size as the beam grows or shrinks: 0.5
    // tiles per unit over 20 units gives 10. The y and w parts are not changed here.
    Length.x = MainTextureLength * MaxLength;
    Length.z = NoiseTextureLength * MaxLength;
  } else {
    // The second entry is read only when two hits came back, since with one it may still hold a
    // result from an earlier step. Hits at 8 and 5 units pick the one at 5.
    const engine::RaycastHit& hit =
        count == 2 && m_Results[1].distance < m_Results[0].distance ? m_Results[1] : m_Results[0];
    line->SetPosition(1, hit.point);
    // Moving out along the surface normal by HitOffset lifts the effect off the surface it marks.
    if (hitEffect)
      hitEffect->transform().SetPositionAndRotation(hit.point + hit.normal * HitOffset, engine::Quaternion::identity());
    // Effects holds the systems found under this object, so a hit effect placed there starts again
    // with them after a miss; the check avoids restarting one that is playing.
    for (auto& effect : Effects)
      if (engine::ParticleSystem* ps = effect.get(); ps && !ps->isPlaying()) ps->Play();
    const float length = engine::Vector3::Distance(from, hit.point);
    Length.x = MainTextureLength * length;
    Length.z = NoiseTextureLength * length;

    const engine::Collider* collider = hit.collider.get();
    // The marker must sit on the struck collider itself, while the player is searched for from its
    // object up through the parents. A collider without the marker just ends the beam.
    if (collider && collider->GetComponent<ReceiveLaserDamageTrigger>())
      if (auto* player = collider->gameObject().GetComponentInParent<PlayerLogic>();
          player && !player->IsDamageProtectionCD())
        player->DoReceiveDamage(true);
  }

  // The line is switched on only after both its points are set, so it does not show old ends.
  // LaserSaver allows this once; a line switched off later stays off.
  if (!line->enabled() && !LaserSaver) {
    LaserSaver = true;
    line->set_enabled(true);
  }
}
