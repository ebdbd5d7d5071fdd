/*
 * Registers StartScene as a component; it adds no behaviour.
 */
#include "core/flow/StartScene.h"

#include "engine/core/ComponentRegistry.h"

namespace Korvane {

ENGINE_COMPONENT(StartScene);

}  // namespace Korvane
