/*
 * Turns damage on one block into its fall as a loose rigid body. ReceiveDamage piles damage up,
 * ProcessDamage charges it to Health, and at zero the part's check and the host are told before
 * InitiateBreak starts the fall. A part may also call InitiateBreak directly, which skips those
 * notices. On both paths Destroyed lets the fall happen once.
 */
#include "destruction/BlockDestructionChild.h"

#include "destruction/BlockDestructionHost.h"
#include "destruction/BlockDestructionParent.h"
#include "destruction/LevelServices.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace Quillmoor::Brakka {

ENGINE_COMPONENT(BlockDestructionChild);

void BlockDestructionChild::Serialize(engine::Fields& f) {
  BlockDestructionBase::Serialize(f);
  f("Health", Health);
}

void BlockDestructionChild::SetOwner(BlockDestructionParent* part, int index) {
  owner_ = part;
  ownerIndex_ = index;
}

void BlockDestructionChild::ReceiveDamage(float damage) {
  DamageReceived += damage;
  ProcessDamage();
}

void BlockDestructionChild::ProcessDamage() {
  // Damage held back here stays in DamageReceived and is charged in one go at the first call after
  // Destructible is on again.
  if (!Destructible) return;
  if (DamageReceived > 0) {
    Health -= DamageReceived;
    DamageReceived = 0;
  }
  // Hits of 0.4 on a Health of 1 leave 0.6, then 0.2, then about -0.2, so the third one breaks the
  // block. A fallen block still loses Health but is not reported again.
  if (Health > 0 || Destroyed) return;
  NotifyDestruction();
  InitiateBreak(nullptr);
  if (engine::MeshRenderer* renderer = cachedRenderer_.get())
    if (auto material = LevelServices::Current().DeactivatedMaterial()) renderer->set_sharedMaterial(*material);
}

void BlockDestructionChild::OnStart() {
  cachedTransform_ = &transform();
  cachedRenderer_ = GetComponent<engine::MeshRenderer>();
  cachedObject_ = &gameObject();
}

engine::GameObject* BlockDestructionChild::RequestObject(bool) { return &gameObject(); }

void BlockDestructionChild::NotifyDestruction() {
  if (BreakTriggered) BreakTriggered(*this);
  if (BlockDestructionHost* host = HostContainer.get()) host->NotifyHostOfDestruction(this);
}

void BlockDestructionChild::InitiateBreak(engine::Transform* parent) {
  // Being carried only changes the parent: the block is not marked Destroyed, gets no body and is
  // not counted.
  if (parent) {
    transform().SetParent(parent, true);
    return;
  }
  if (Destroyed) return;
  Destroyed = true;
  if (BlockDestructionParent* part = owner_.get()) part->OnChildFell(*this);
  DestroyTriggered.Invoke(*this);

  const LevelServices& level = LevelServices::Current();
  transform().SetParent(level.BlockBreakawayRoot(), true);
  if (const int layer = level.BreakLayer(); layer >= 0) gameObject().set_layer(layer);

  // Stated behaviour: the count goes to the level's giant, not to this block's own host.
  if (BlockDestructionHost* giant = level.Giant()) giant->UpdateBlockCountRemove(1, IsWeakness ? 1 : 0);

  engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
  if (!body) body = gameObject().AddComponent<engine::Rigidbody>();
  rigidbodyRef = body;
  body->set_mass(10);
  body->set_useGravity(true);
  body->set_isKinematic(false);
  body->set_sleepThreshold(10);
  body->set_solverIterations(1);
  body->set_solverVelocityIterations(1);
  if (DestroyOnSleep) StartRoutine(WaitUntillSleep());
}

}  // namespace Quillmoor::Brakka
