#pragma once
// Small shared helpers: the network test the adverts ask, the game and UI cameras by name,
// world-to-UI positions and a delayed action.

#include <functional>

#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace Korvane {

class Utils {
 public:
  Utils() = delete;
  static constexpr const char* kGameCameraName = "Camera_game";
  static constexpr const char* kUICameraName = "UI Camera";

  static bool CheckNetworkOk();
  // Looked up by object name on first use and again once the cached camera is destroyed.
  static engine::Camera* cameraGame();
  static engine::Camera* cameraUI();
  // A world point seen by the game camera, as the UI camera's world point at that screen spot.
  static engine::Vector3 WorldToUIPosition(engine::Vector3 worldPos);
  // Waits delayTime seconds of game time, then calls the action (when there is one).
  static engine::Routine DelayAction(std::function<void()> action, float delayTime);
};

}  // namespace Korvane
