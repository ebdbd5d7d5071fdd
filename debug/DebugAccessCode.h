#pragma once
// The debug menu's access code: a setting of the build (GIANTS_DEBUG_ACCESS_CODE), empty in a
// build that has none, which then offers no way into the menu.

#include <string_view>

namespace Korvane {

std::string_view DebugAccessCode();

}  // namespace Korvane
