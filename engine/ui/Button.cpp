/*
 * Registers the button component; its click handling sits in the header.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

ENGINE_COMPONENT(Button);

}  // namespace engine
