#pragma once
// The scene's drag component of the touch controls; the game reads only its finger filter.

#include "engine/core/Component.h"
#include "engine/input/FingerFilter.h"

namespace engine {

class DragTranslate : public Component {
 public:
  FingerFilter Use;

  void Serialize(Fields& f) override;
};

}  // namespace engine
