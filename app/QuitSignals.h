#pragma once
// SIGINT and SIGTERM as a quit request: the handler only notes the signal, and the frame loop
// quits through the game's normal path (quit callbacks, preferences and saves written). A
// second signal of the same kind ends the process at once.

namespace app {

class QuitSignals {
 public:
  static void Install();
  // The signal received so far (SIGINT or SIGTERM), 0 when none.
  static int Received();
};

}  // namespace app
