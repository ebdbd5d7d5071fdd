#pragma once
// Whether the application runs in play mode, read by the game manager's state queries.

namespace Korvane {

class RZApplication {
 public:
  RZApplication() = delete;

  // The program has no edit mode: whatever runs the game's code is playing.
  static constexpr bool isPlaying = true;
};

}  // namespace Korvane
