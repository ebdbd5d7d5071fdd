#pragma once
// Whether the application runs in play mode, read by the game manager's state queries.

#include "engine/core/Application.h"

namespace Korvane {

class RZApplication {
 public:
  RZApplication() = delete;

  // The engine's play flag of the running application.
  static bool isPlaying() { return engine::Application::isPlaying(); }
};

}  // namespace Korvane
