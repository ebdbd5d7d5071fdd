#pragma once
// Attaches a user value and user flags to a collider's object.

#include <any>
#include <cstdint>

#include "engine/core/Component.h"

namespace Korvane {

class ColliderEx : public engine::Component {
 public:
  std::any userData;
  std::uint32_t userFlags = 0;
};

}  // namespace Korvane
