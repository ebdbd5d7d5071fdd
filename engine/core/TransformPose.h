#pragma once
// The authored local pose of an object ("transform" in scene files).

#include "engine/core/Fields.h"

namespace engine {

struct TransformPose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::one();

  void Serialize(Fields& f) {
    f("position", position);
    f("rotation", rotation);
    f("scale", scale);
  }
};

}  // namespace engine
