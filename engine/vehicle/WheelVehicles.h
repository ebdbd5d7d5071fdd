#pragma once
// The runtime's raycast vehicles: one per Rigidbody that carries WheelColliders, stepped
// inside the physics step.

#include <memory>

#include "engine/core/RuntimeService.h"

namespace engine {

class WheelCollider;

class WheelVehicles : public RuntimeService {
 public:
  WheelVehicles();
  ~WheelVehicles() override;

  void Add(WheelCollider& wheel);
  void Remove(WheelCollider& wheel);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
