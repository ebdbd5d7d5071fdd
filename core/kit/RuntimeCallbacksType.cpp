// Lets scene files place the engine-callback relay.

#include "core/kit/RuntimeCallbacks.h"
#include "engine/core/ComponentRegistry.h"

namespace Korvane {

ENGINE_COMPONENT(RuntimeCallbacks);

}  // namespace Korvane
