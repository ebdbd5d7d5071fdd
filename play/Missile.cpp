/*
 * Spins a missile while it flies and turns its first contact with the road or the attack-receiving
 * layer into a burst. Movement along the arc is not done here. A contact hides the missile, and
 * the burst effect it spawned is removed together with it in OnDestroy.
 */
#include "play/Missile.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "play/GameLogic.h"
#include "play/ProjectLayers.h"

ENGINE_COMPONENT(Missile);

void Missile::Serialize(engine::Fields& f) {
  f("rotateVelocity", rotateVelocity);
  f("BombParticlePrefab", BombParticlePrefab);
}

void Missile::Awake() {
  // The spin is applied on top of this pose, so the launch pose must be set before Awake.
  initRotation = transform().localRotation();
  rotateAngle = 0;
}

void Missile::Update() {
  // 0.5 turns per second over a 0.02 s frame adds -3.6 degrees. Rebuilding from the start pose
  // keeps rounding errors from piling up in the rotation.
  rotateAngle += rotateVelocity * engine::Time::deltaTime() * -360.0f;
  transform().set_localRotation(initRotation * engine::Quaternion::AngleAxis(rotateAngle, engine::Vector3::right()));
}

void Missile::OnTriggerEnter(engine::Collider& other) {
  // Hidden already: a second contact of the same step makes no second burst.
  if (!gameObject().activeInHierarchy()) return;
  const GameLogic* logic = GameLogic::Instance();
  const int attack = logic ? logic->ReceiveEnemyAttackLayer : ProjectLayers::ReceiveEnemyAttack;
  const int road = logic ? logic->RoadLayer : ProjectLayers::Road;
  const int layer = other.gameObject().layer();
  if (layer != attack && layer != road) return;

  if (const engine::Template burst = engine::Resources::LoadTemplate(BombParticlePrefab)) {
    engine::Transform* root = logic ? logic->MiscRoot.get() : nullptr;
    BombParticle = engine::Instantiate(burst, transform().position(), engine::Quaternion::identity(), root);
    if (engine::GameObject* effect = BombParticle.get()) effect->SetActive(true);
  }
  // Hidden, not destroyed: destroying it here would take the burst away too, through OnDestroy.
  gameObject().SetActive(false);
}

void Missile::OnDestroy() {
  if (engine::GameObject* effect = BombParticle.get()) engine::Destroy(effect);
}
