/*
 * Fetches the link from the running engine's services and asks its board slot, if that is filled.
 */
#include "debug/DebugGameLink.h"

#include "engine/core/Runtime.h"

namespace Korvane {

DebugGameLink& DebugGameLink::Current() { return engine::Runtime::Current().Service<DebugGameLink>(); }

GameDebugManager* DebugGameLink::Board() {
  DebugGameLink& link = Current();
  return link.board ? link.board() : nullptr;
}

}  // namespace Korvane
