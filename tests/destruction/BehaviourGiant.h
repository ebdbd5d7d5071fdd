#pragma once
// Test-only: a small giant (a torso with a head and an arm) that carries one behaviour
// component, with named scene objects for its hazards, targets and poses.

#include <string>

#include "GiantScene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace giant_test {

inline bool Solid(int, int, int) { return true; }

struct BehaviourGiant : GiantScene {
  BlockDestructionParent *torso, *head, *arm;

  BehaviourGiant() {
    torso = AddPart({"Torso", {3, 3, 1}, {0, 4, 0}, Solid});
    head = AddPart({"Head", {2, 2, 1}, {0.5f, 7, 0}, Solid});
    arm = AddPart({"Arm", {3, 1, 1}, {3, 6, 0}, Solid});
    Branch(torso, {head, arm});
    Branch(head);
    Branch(arm);
  }

  // The behaviour on the giant's object; set its fields, then Start().
  template <class T>
  T* Add() {
    return root->AddComponent<T>();
  }

  static GameObject* Object(const std::string& name, Vector3 position = {}) {
    GameObject* o = GameObject::Create(name);
    o->transform().set_position(position);
    return o;
  }
  static engine::Transform* Pose(const std::string& name, Vector3 position, Vector3 euler) {
    GameObject* o = Object(name, position);
    o->transform().set_eulerAngles(euler);
    return &o->transform();
  }

  // The part falls on its own (its branch string's parent let go of it).
  static void Fall(BlockDestructionParent* part) { part->InitiateBreak(nullptr); }

  // Frames until the game clock reads at least `seconds`.
  void RunTo(double seconds, double dt = 1.0 / 60.0) {
    while (engine::Time::time() + 1e-6 < seconds) runner.Frame(dt);
  }
};

}  // namespace giant_test
