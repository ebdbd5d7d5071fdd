/*
 * Hands out the code compiled in through the build's macro.
 */
#include "debug/DebugAccessCode.h"

#ifndef GIANTS_DEBUG_ACCESS_CODE
#define GIANTS_DEBUG_ACCESS_CODE ""
#endif

namespace Korvane {

std::string_view DebugAccessCode() { return GIANTS_DEBUG_ACCESS_CODE; }

}  // namespace Korvane
