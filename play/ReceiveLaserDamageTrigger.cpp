/*
 * Registers the marker component, which adds no behaviour of its own.
 */
#include "play/ReceiveLaserDamageTrigger.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_COMPONENT(ReceiveLaserDamageTrigger);
