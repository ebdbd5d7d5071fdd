#pragma once
// Marks the master scene: GameManager::IsMasterScene looks for one among the loaded objects.

#include "engine/core/Component.h"

namespace Korvane {

class Workspace : public engine::Component {};

}  // namespace Korvane
