/*
 * Registers a component that adds no state or behaviour to its base.
 */
#include "play/Launcher.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_COMPONENT(Launcher);
