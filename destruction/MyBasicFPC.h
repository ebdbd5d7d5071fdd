#pragma once
// Test harness: walks its object with W, A, S and D through the character controller on it,
// a fixed step per frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"

namespace Quillmoor::Global {

class MyBasicFPC : public engine::Component {
 public:
  float XSpeed = 0.02f;  // forward and back, per frame
  float ZSpeed = 0.02f;  // sideways, per frame
  engine::Ref<engine::CharacterController> controller;
  engine::Vector3 MoveVector;  // this frame's step; zero between frames

  void Start() override;
  void Update() override;
  void Serialize(engine::Fields& f) override;
};

}  // namespace Quillmoor::Global
