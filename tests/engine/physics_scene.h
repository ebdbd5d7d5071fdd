/*
 * Provides ready-made ground, boxes and a recording component, so that a test can set up a scene
 * in a few lines and read back what the physics reported. The builders return non-owning pointers
 * to objects made through the engine.
 */
#pragma once
// Small scene builders shared by the physics and vehicle tests.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using engine::GameObject;
using engine::Vector3;

// top is the centre of the upper face, not of the box: with the defaults the slab spans y from -1
// to 0, so things come to rest on y = 0.
inline GameObject* Ground(Vector3 size = {200, 1, 200}, Vector3 top = {0, 0, 0}) {
  GameObject* g = GameObject::Create("Ground");
  g->transform().set_position(top - Vector3{0, size.y * 0.5f, 0});
  g->AddComponent<engine::BoxCollider>()->set_size(size);
  return g;
}

// pos is the centre, so a default box lying on the default ground has y = 0.5. The object itself
// is reached through the returned body.
inline engine::Rigidbody* Box(Vector3 pos, std::string name = "Box", Vector3 size = {1, 1, 1},
                              float mass = 1) {
  GameObject* go = GameObject::Create(std::move(name));
  go->transform().set_position(pos);
  go->AddComponent<engine::BoxCollider>()->set_size(size);
  auto* rb = go->AddComponent<engine::Rigidbody>();
  rb->set_mass(mass);
  return rb;
}

// Writes every contact callback it hears as "Kind:other".
struct ContactLog : engine::Component {
  // Holds enters and exits in the order they arrive. Stays go into counters instead, as their
  // number depends on how many steps a contact lasts.
  std::vector<std::string> events;
  void OnTriggerEnter(engine::Collider& c) override { events.push_back("TriggerEnter:" + c.gameObject().name()); }
  void OnTriggerStay(engine::Collider& c) override { stays++; (void)c; }
  void OnTriggerExit(engine::Collider& c) override { events.push_back("TriggerExit:" + c.gameObject().name()); }
  void OnCollisionEnter(const engine::Collision& c) override {
    events.push_back("CollisionEnter:" + c.collider->gameObject().name());
    // A copy, so that a test can inspect the contact after the callback has returned; a later
    // enter overwrites it.
    lastEnter = c;
  }
  void OnCollisionStay(const engine::Collision&) override { collisionStays++; }
  void OnCollisionExit(const engine::Collision& c) override {
    events.push_back("CollisionExit:" + c.collider->gameObject().name());
  }
  int stays = 0;
  int collisionStays = 0;
  engine::Collision lastEnter;
};

}  // namespace physics_test
