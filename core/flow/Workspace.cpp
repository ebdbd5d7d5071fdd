/*
 * Registers Workspace as a component; it adds no behaviour of its own.
 */
#include "core/flow/Workspace.h"

#include "engine/core/ComponentRegistry.h"

namespace Korvane {

ENGINE_COMPONENT(Workspace);

}  // namespace Korvane
