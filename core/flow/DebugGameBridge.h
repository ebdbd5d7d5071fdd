#pragma once
// Fills the debug tools' slots (debug/DebugGameLink) with the game's configuration, save,
// level flow and level objects, for the current runtime.

namespace Korvane {

void InstallDebugGameBridge();

}  // namespace Korvane
