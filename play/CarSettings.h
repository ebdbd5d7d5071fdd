#pragma once
// The configuration switches the car code reads, through the game-services root when it exists.

namespace Korvane {
class GameConfigManager;
}

namespace CarSettings {

// The live configuration, or null without the game-services root.
Korvane::GameConfigManager* Config();
bool ItemMode();  // enablePlayerAssemble
// Real seconds since start-up, read now.
float Now();
void Haptic();

}  // namespace CarSettings
