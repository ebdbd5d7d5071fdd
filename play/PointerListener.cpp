/*
 * Registers PointerListener as a component; its press handling is inline.
 */
#include "play/PointerListener.h"

#include "engine/core/ComponentRegistry.h"

namespace Korvane {

ENGINE_COMPONENT(PointerListener);

}  // namespace Korvane
