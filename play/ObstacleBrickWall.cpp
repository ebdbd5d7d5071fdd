/*
 * Holds the bricks still as kinematic bodies from Start until a car touches the wall, then frees
 * them and drives them apart in one burst, after which the wall object is switched off.
 */
#include "play/ObstacleBrickWall.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "play/PlayerLogic.h"

ENGINE_COMPONENT(ObstacleBrickWall);

void ObstacleBrickWall::Serialize(engine::Fields& f) {
  ObstacleBase::Serialize(f);
  f("BricksRoot", BricksRoot);
}

// At start, not at creation: the bricks wake after the wall in the scene's order, and a body
// counts as active only once it is awake.
void ObstacleBrickWall::Start() {
  rbBricks.clear();
  if (const engine::GameObject* root = BricksRoot.get())
    for (engine::Rigidbody* body : root->GetComponentsInChildren<engine::Rigidbody>()) {
      body->set_isKinematic(true);
      rbBricks.emplace_back(body);
    }
}

void ObstacleBrickWall::OnHit(PlayerLogic* player) {
  // Break deactivates the wall, so this test also keeps a later contact from bursting it a second
  // time.
  if (!player || !gameObject().activeInHierarchy()) return;
  // A car still protected after its last hit leaves the wall standing.
  if (player->IsDamageProtectionCD()) return;
  if (!player->GetAssembleItem(kShovel2ID) && !player->GetAssembleItem(kShovelID)) player->DoReceiveDamage(false);
  Break(player->GetSpeed());
}

void ObstacleBrickWall::Break(float speed) {
  PlayDestructPS();
  const engine::Vector3 centre = transform().position() - engine::Vector3{0, 0, 1};
  for (auto& brick : rbBricks)
    if (engine::Rigidbody* body = brick.get()) {
      // A kinematic body does not respond to forces, so it has to be released before the push.
      body->set_isKinematic(false);
      body->AddExplosionForce(speed, centre, kBurstRadius, 0, engine::ForceMode::VelocityChange);
    }
  gameObject().SetActive(false);
}
