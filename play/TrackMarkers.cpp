/*
 * Registers four track markers; the two rotation triggers also serialize a ClockWise flag, while
 * the others carry no data.
 */
#include "play/TrackMarkers.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

ENGINE_COMPONENT(NoxTrigger);
ENGINE_COMPONENT(StuntCameraTrigger);
ENGINE_COMPONENT(ZRotateTrigger);
ENGINE_COMPONENT(YRotateTrigger);

void ZRotateTrigger::Serialize(engine::Fields& f) { f("ClockWise", ClockWise); }
void YRotateTrigger::Serialize(engine::Fields& f) { f("ClockWise", ClockWise); }
