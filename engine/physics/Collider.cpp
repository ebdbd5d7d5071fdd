/*
 * Connects a collider component to the physics world of its runtime. Enabling looks the world up
 * and adds the collider, disabling removes it, and in between each property change or reparenting
 * is reported so the world can update its shape and body. The state object made in the constructor
 * carries the registration that these methods check.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletState.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<detail::ColliderState>(*this)) {}

Collider::~Collider() {
  // A collider still registered when destroyed must leave the world, which would otherwise keep a
  // pointer to it.
  if (world_ && state_->registered) world_->RemoveCollider(*this);
}

void Collider::set_isTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::set_sharedMaterial(std::shared_ptr<PhysicMaterial> material) {
  material_ = std::move(material);
  ShapeChanged();
}

void Collider::Serialize(Fields& f) {
  f("isTrigger", isTrigger_, [this](bool trigger) { set_isTrigger(trigger); });
  // The field works on a copy, so the setter runs only when a different material was read.
  std::shared_ptr<PhysicMaterial> material = material_;
  Resources::Field(f, "sharedMaterial", material);
  if (material != material_) set_sharedMaterial(std::move(material));
}

Rigidbody* Collider::attachedRigidbody() const {
  // The body found by the world is current only while registered and not queued; otherwise the
  // parents are searched.
  if (state_->registered && !state_->queued) return state_->body ? state_->body->owner : nullptr;
  return GetComponentInParent<Rigidbody>();
}

void Collider::ShapeChanged() {
  if (world_) world_->ColliderChanged(*this);
}

void Collider::OnEnable() {
  world_ = &gameObject().runtime().Service<PhysicsWorld>();
  world_->AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::OnTransformParentChanged() {
  if (world_ && state_->registered) world_->ColliderReparented(*this);
}

}  // namespace engine
