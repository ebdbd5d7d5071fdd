#pragma once
// Test harness: turns its object with the mouse, as a first-person camera, without rolling.

#include "engine/core/Component.h"

namespace Quillmoor::Global {

class CameraMoveWithMouse : public engine::Component {
 public:
  float XSensitivity = 20;
  float YSensitivity = 20;

  void Update() override;
  void Serialize(engine::Fields& f) override;
};

}  // namespace Quillmoor::Global
