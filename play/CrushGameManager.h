#pragma once
// The crush mode's root in a level: makes the level's service and level templates under
// itself, and is shown or hidden by the in-level flow.

#include "engine/core/Component.h"
#include "engine/core/ResourceRef.h"

namespace Korvane {

class CrushGameManager : public engine::Component {
 public:
  engine::ResourceRef GameLogicTemplate;
  engine::ResourceRef LevelTemplate;

  void Init();
  void Uninit();

  void Serialize(engine::Fields& f) override;
  void Awake() override;
};

}  // namespace Korvane
