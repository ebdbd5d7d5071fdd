#pragma once
// Development check: Find() logs as an error the name of every object under this one (itself
// and inactive ones included) with a negative local scale on any axis.

#include "engine/core/Component.h"

namespace Korvane {

class FindNegativeScale : public engine::Component {
 public:
  // The number of objects found.
  int Find();
};

}  // namespace Korvane
