#pragma once
// A component that puts its own transform back to the local origin when initialised.

#include "engine/core/Component.h"

namespace Korvane {

class TransformReset : public engine::Component {
 public:
  void Init();
};

}  // namespace Korvane
