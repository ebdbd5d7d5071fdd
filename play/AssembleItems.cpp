/*
 * Gives the add-on items their reactions to calls inherited from AssembleItemBase: switching
 * effect objects or a collider, or setting an animator flag. The wing and the glove look among
 * their children in Awake for the part they drive. Enabling or disabling a rocket or wing also
 * resets it, so boost and launch calls have to come afterwards. A missing part is tolerated: the
 * call then does nothing to it.
 */
#include "play/AssembleItems.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

ENGINE_COMPONENT(AssembleItemRocket);
ENGINE_COMPONENT(AssembleItemWing);
ENGINE_COMPONENT(AssembleItemGlove);
ENGINE_COMPONENT(AssembleItemDrill);
ENGINE_COMPONENT(AssembleItemShovel2);

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.get()) o->SetActive(on);
}
}  // namespace

void AssembleItemRocket::Serialize(engine::Fields& f) {
  AssembleItemBase::Serialize(f);
  f("AcceleratePss", AcceleratePss);
  f("AcceleratePss1", AcceleratePss1);
}

void AssembleItemRocket::EnableItem(bool enable) {
  gameObject().SetActive(enable);
  // Flames go off for either value of enable, so a rocket shown again doesn't resume an earlier
  // boost.
  Show(AcceleratePss, false);
  Show(AcceleratePss1, false);
}

void AssembleItemRocket::EnableNosAccelerate(bool enable) {
  Show(AcceleratePss, enable);
  Show(AcceleratePss1, enable);
}

void AssembleItemWing::Serialize(engine::Fields& f) {
  AssembleItemBase::Serialize(f);
  f("wingCollider", wingCollider);
}

void AssembleItemWing::Awake() {
  AssembleItemBase::Awake();
  // A serialized collider wins; the child search runs only when that reference is empty.
  if (!wingCollider) wingCollider = GetComponentInChildren<engine::BoxCollider>(true);
}

void AssembleItemWing::EnableItem(bool enable) {
  gameObject().SetActive(enable);
  // Off even when enable is true: in this class only DoLaunch turns the collider on.
  if (wingCollider) wingCollider->set_enabled(false);
}

void AssembleItemWing::DoLaunch() {
  if (wingCollider) wingCollider->set_enabled(true);
}

void AssembleItemGlove::Awake() {
  AssembleItemBase::Awake();
  animator = GetComponentInChildren<engine::Animator>(true);
}

void AssembleItemGlove::DoActivatePlayer() {
  if (animator) animator->SetBool("attack", true);
}

void AssembleItemShovel2::Serialize(engine::Fields& f) {
  AssembleItemBase::Serialize(f);
  f("particleGO", particleGO);
}

// Inverted on purpose of the effect: grounded hides the particles, airborne shows them.
void AssembleItemShovel2::EnablePlayerOnGround(bool isGrounded) { Show(particleGO, !isGrounded); }
