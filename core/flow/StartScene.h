#pragma once
// Marks the scene the game starts from.

#include "engine/core/Component.h"

namespace Korvane {

class StartScene : public engine::Component {};

}  // namespace Korvane
