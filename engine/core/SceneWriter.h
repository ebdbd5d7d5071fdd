#pragma once
// Writes live objects into the scene file form, for the authoring tools and for cloning.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneDocument.h"

namespace engine {

class GameObject;
class Object;

class SceneWriter {
 public:
  // The given objects with their descendants, ids numbered from 1. References to objects
  // outside them go into `externals` as negative ids when it is given, else are written as
  // none (logged). Component types without ENGINE_COMPONENT are left out (logged).
  static SceneDocument Capture(const std::vector<GameObject*>& roots, std::string file,
                               std::vector<Ref<Object>>* externals = nullptr);
};

}  // namespace engine
