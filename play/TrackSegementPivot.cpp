/*
 * Registers the segment marker and serializes its three joint references, each under its own name.
 */
#include "play/TrackSegementPivot.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

ENGINE_COMPONENT(TrackSegementPivot);

void TrackSegementPivot::Serialize(engine::Fields& f) {
  f("Back", Back);
  f("Forward", Forward);
  f("ForwardConnect", ForwardConnect);
}
