#pragma once
// Marks an object that stands for a level scene.

#include <string>

#include "engine/core/Component.h"

namespace Korvane {

class Subscene : public engine::Component {
 public:
  std::string scene;  // the scene's name; empty means the object's own name

  std::string GetName() const { return scene.empty() ? name() : scene; }
  void Serialize(engine::Fields& f) override;
};

}  // namespace Korvane
