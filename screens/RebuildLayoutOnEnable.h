#pragma once
// Refreshes the layout under its object at the end of the frame it is enabled in.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Korvane {

class RebuildLayoutOnEnable : public engine::Component {
 public:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Routine Rebuild();
};

}  // namespace Korvane
