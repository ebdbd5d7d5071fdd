#pragma once
// What the debug tools reach of the game, as slots the game's top layers fill at start: the
// debug layer stands on the engine alone, so the configuration, the save, the level flow and
// the level's objects come through here. An empty slot answers "nothing there".

#include <functional>
#include <string>
#include <vector>

#include "engine/core/RuntimeService.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Korvane {

class GameDebugManager;

struct DebugGameLink : engine::RuntimeService {
  // The services root's switch board (null before the root has started its services).
  std::function<GameDebugManager*()> board;

  // The touch-steering sensitivities of the game configuration.
  std::function<float()> getDivideRatio;
  std::function<void(float)> setDivideRatio;
  std::function<float()> getMultiplier;
  std::function<void(float)> setMultiplier;

  // Level jump: writes the level index and attempt count 1 to the lifetime save at once
  // (false when the save could not be written), then asks the level flow for the level.
  std::function<bool(int levelIndex)> saveLevelJump;
  std::function<void(int levelIndex)> loadLevel;
  // Level scenes of A/B group 0.
  std::function<int()> sceneCount;

  // Vehicles: the resource paths of the vehicle table's templates, in table order; the cars
  // set for the running level; putting a made vehicle into a car slot (false when refused).
  std::function<std::vector<std::string>()> vehicleTablePaths;
  std::function<int()> presetPlayerCount;
  std::function<bool(int playerIndex, engine::GameObject* vehicle)> replacePlayer;

  // The running level's objects.
  std::function<engine::GameObject*()> environmentRoot;
  std::function<std::vector<engine::GameObject*>()> cars;
  std::function<std::vector<engine::GameObject*>()> trackSplines;
  std::function<engine::GameObject*()> giant;
  std::function<engine::GameObject*()> gamePlayLogic;
  std::function<engine::Camera*()> mainCamera;

  // The game screens' canvas and the frame-rate policy.
  std::function<void(bool visible)> enableGameCanvas;
  std::function<void(int high, int low)> setTargetFrameRate;
  std::function<void(bool enable)> setDynamicFPS;
  std::function<void()> highFrameRate;

  // The current runtime's slots.
  static DebugGameLink& Current();
  // The board, or null.
  static GameDebugManager* Board();
};

}  // namespace Korvane
