/*
 * Runs a TNT crate from setup to chain reaction. Awake finds the range box, and Start uses it to
 * list neighbouring crates of the same kind. DoCastExplosion swaps the visual for the effect,
 * damages and pushes the blocks in range, then starts a routine that sets off the neighbours one
 * by one and finally deactivates the crate. Both box queries share the colliders buffer, so each
 * result must be used before the next query.
 */
#include "play/TNTTriggerBase.h"

#include "destruction/BlockDestructionChild.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "play/GameLogic.h"
#include "data/GameSoundManager.h"
#include "data/KorvaneGameCommercializationManager.h"

void TNTTriggerBase::Serialize(engine::Fields& f) {
  f("Visual", Visual);
  f("ExplodeEffect", ExplodeEffect);
}

void TNTTriggerBase::Awake() {
  triggerRange = FindTriggerRange();
  // Half the box's diagonal, so a sphere of this radius about the box's centre reaches its
  // corners: size (2, 2, 1) gives 1.5.
  if (const engine::BoxCollider* box = triggerRange.get())
    sphereRadius = box->size().Magnitude() * 0.5f;
  else
    engine::Log::Warning(TypeName() + " \"" + name() + "\": no box collider for its range; it reaches nothing");
  tntNeighbors.clear();
  isCasted = false;
  crCastNeighborTNTs = {};
  colliders.assign(kMaxColliders, nullptr);
}

TNTTriggerBase* TNTTriggerBase::CrateOn(const engine::GameObject& object) const {
  // The subclass decides what counts as its kind before the shared base type is fetched.
  if (!IsSameKind(object)) return nullptr;
  return object.GetComponent<TNTTriggerBase>();
}

void TNTTriggerBase::Start() {
  const GameLogic* logic = GameLogic::Instance();
  // Without GameLogic the mask is 0, which matches no layer, so the crate gets no neighbours.
  // Triggers are included here, unlike in the explosion query.
  const int found = QueryBox(logic ? logic->ItemInteractiveLayerMask : 0, true);
  for (int i = 0; i < found; ++i) {
    const engine::Collider* collider = colliders[static_cast<std::size_t>(i)].get();
    TNTTriggerBase* crate = collider ? CrateOn(collider->gameObject()) : nullptr;
    // The query can return this crate's own collider, which must not become its neighbour.
    if (crate && crate != this) tntNeighbors.emplace_back(crate);
  }
}

int TNTTriggerBase::QueryBox(int layerMask, bool withTriggers) {
  const engine::BoxCollider* box = triggerRange.get();
  if (!box) return 0;
  // The centre offset and the size are taken unscaled and unrotated, as the levels were laid out.
  const engine::Vector3 center = BoxOrigin() + box->center();
  const int found = engine::Physics::OverlapBoxNonAlloc(
      center, box->size() * 0.5f, colliders, transform().rotation(), layerMask,
      withTriggers ? engine::QueryTriggerInteraction::Collide : engine::QueryTriggerInteraction::Ignore);
  // A full buffer cannot show whether more colliders were left out, so exactly kMaxColliders also
  // warns.
  if (found >= kMaxColliders)
    engine::Log::Warning(TypeName() + " \"" + name() + "\": more than " + std::to_string(kMaxColliders) +
                         " colliders in range; the rest are left alone");
  return found;
}

void TNTTriggerBase::DoCastExplosion() {
  if (isCasted) return;
  if (engine::GameObject* visual = Visual.get()) visual->SetActive(false);
  if (engine::GameObject* effect = ExplodeEffect.get()) effect->SetActive(true);
  if (auto* root = Korvane::KorvaneGameCommercializationManager::Instance(); root && root->GameSoundMgr)
    root->GameSoundMgr->PlayOneSound(root->GameSoundMgr->TNTBombAudio);

  const GameLogic* logic = GameLogic::Instance();
  const int found = QueryBox(logic ? logic->GiantLayerMask : 0, false);
  const engine::Vector3 origin = transform().position();
  for (int i = 0; i < found; ++i) {
    // Breaks re-parent and relayer blocks but destroy nothing before the frame ends, so the
    // buffer stays valid; a collapse in the middle only adds falling parts.
    engine::Collider* collider = colliders[static_cast<std::size_t>(i)].get();
    auto* block = collider ? collider->gameObject().GetComponent<Quillmoor::Brakka::BlockDestructionChild>() : nullptr;
    if (!block) continue;
    block->ReceiveDamage(100);
    if (auto* body = block->gameObject().GetComponent<engine::Rigidbody>())
      body->AddExplosionForce(power, origin, sphereRadius, power, engine::ForceMode::Acceleration);
  }
  // Set before the chain starts: when two crates list each other, the second finds the first
  // already cast and skips it.
  isCasted = true;
  crCastNeighborTNTs = StartRoutine(CastNeighborTNTs());
}

void TNTTriggerBase::DoCastNeighborTNTs() { crCastNeighborTNTs = StartRoutine(CastNeighborTNTs()); }

void TNTTriggerBase::FinishCastNeighborTNTs() {
  crCastNeighborTNTs = {};
  gameObject().SetActive(false);
}

engine::Routine TNTTriggerBase::CastNeighborTNTs() {
  // Real time, so a changed time scale does not stretch the delay.
  co_await engine::WaitForSecondsRealtime{timeChainCast};
  while (!tntNeighbors.empty()) {
    TNTTriggerBase* next = tntNeighbors.front().get();
    tntNeighbors.erase(tntNeighbors.begin());
    // Crates that are gone or already cast are passed over without a pause. Each crate set off
    // runs its own chain alongside this one.
    if (next && !next->isCasted) {
      next->DoCastExplosion();
      co_await engine::WaitForSecondsRealtime{timeChainCast};
    }
  }
  FinishCastNeighborTNTs();
}
