/*
 * Registers a component that has no data or behaviour of its own.
 */
#include "play/VehicleSpeedLine.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_COMPONENT(VehicleSpeedLine);
