/*
 * Spawns a shell from a template, points it along its direction and tweens its body in a straight
 * line until a completion callback destroys it. The tween handle goes back to the caller, who can
 * stop the flight early.
 */
#include "play/TankShell.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/BodyTweens.h"
#include "play/GameLogic.h"

ENGINE_COMPONENT(TankShell);

void TankShell::Serialize(engine::Fields& f) { f("ShellRigid", ShellRigid); }

// The assigned body wins over the one on the shell's own object; the result is null when there is
// neither.
engine::Rigidbody* TankShell::Body() const {
  return ShellRigid ? ShellRigid.get() : GetComponent<engine::Rigidbody>();
}

engine::GameObject* FireTankShell(const engine::Template& shellTemplate, engine::Vector3 from,
                                  engine::Vector3 direction, float distance, float seconds, engine::Tween* move) {
  const GameLogic* logic = GameLogic::Instance();
  engine::GameObject* shell = engine::Instantiate(shellTemplate, logic ? logic->MiscRoot.get() : nullptr);
  if (!shell) return nullptr;
  shell->transform().set_position(from);
  TankShell* look = shell->GetComponent<TankShell>();
  if (look && direction.SqrMagnitude() > 0) look->transform().set_rotation(engine::Quaternion::LookRotation(direction));
  engine::Rigidbody* body = look ? look->Body() : shell->GetComponent<engine::Rigidbody>();
  // A template without a body still flies, because the move tween needs one to drive.
  if (!body) body = shell->AddComponent<engine::Rigidbody>();
  body->set_isKinematic(true);

  // A direction of almost no length becomes zero instead of being normalized, so the shell stays
  // at its start for the given seconds and is then destroyed.
  const engine::Vector3 unit = direction.Magnitude() > 0.00001f ? direction.Normalized() : engine::Vector3::zero();
  // The callback holds a Ref and checks it, as the shell may be destroyed by something else before
  // the move ends.
  engine::Ref<engine::GameObject> ref = shell;
  engine::Tween tween = engine::tween::BodyMove(*body, from + unit * distance, seconds)
                            .SetEase(engine::Ease::Linear)
                            .OnComplete([ref] {
                              if (engine::GameObject* done = ref.get()) engine::Destroy(done);
                            });
  if (move) *move = tween;
  return shell;
}
