#pragma once
// Makes the objects of a scene or template file: all objects and components first, then
// every field and reference, and only then activation, so Awake sees a complete file.

#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Object;
class Runtime;
class Transform;
struct SceneDocument;

class SceneBuilder {
 public:
  struct Pose {
    Vector3 position;
    Quaternion rotation;
  };
  struct Options {
    int scene = -1;                    // -1: the parent's scene, else the active one
    Transform* parent = nullptr;       // roots are made its children, keeping their local pose
    std::optional<Pose> rootWorldPose;  // places the roots in world space instead
    bool firstRootOnly = false;        // templates: one root and its descendants
    // Objects outside the file that negative ids name (cloning keeps such references).
    const std::vector<Ref<Object>>* externals = nullptr;
  };

  // The roots made, in file order.
  static std::vector<GameObject*> Build(Runtime& runtime, const SceneDocument& document,
                                        const Options& options);
};

}  // namespace engine
