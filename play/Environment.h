#pragma once
// Dresses the level once it has loaded: the scenery of the round, its sky, fog and ambient light.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ResourceRef.h"

namespace Korvane {

class Environment : public engine::Component {
 public:
  std::vector<engine::ResourceRef> EnvironmentTemplates;
  std::vector<engine::ResourceRef> SkyBoxMaterialTemplates;

  // Scenery and sky for the current level (also what the level-load event runs).
  void SetUp();
  // Sky e; the first three also set their fog and flat ambient light.
  static void ApplySky(int e, const std::vector<engine::ResourceRef>& skyboxes);

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  int handle_ = 0;
};

}  // namespace Korvane
