#pragma once
// The player's data folder must be there and writable before the game starts, or preferences
// and saves would be lost silently.

#include <string>

namespace app {

// Creates the folder when missing and proves a file can be written in it; false, with the
// reason in `error`, when not.
bool PrepareDataFolder(const std::string& folder, std::string& error);

}  // namespace app
