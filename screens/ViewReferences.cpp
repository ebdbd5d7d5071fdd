/*
 * Counts and logs unset references, so callers can test one field or, through AllSet, the lot.
 */
#include "screens/ViewReferences.h"

#include "engine/core/Log.h"

namespace Korvane {

bool ViewReferences::Require(const char* field, bool set) {
  if (set) return true;
  ++missing_;
  engine::Log::Warning(screen_ + ": scene reference '" + field + "' is not set");
  return false;
}

}  // namespace Korvane
