#pragma once
// The switch through which the message bridge turns game input off and on.

#include "core/kit/MulticastAction.h"

namespace Korvane {

class GameInput {
 public:
  GameInput() = delete;

  inline static MulticastAction<> inputSuspend;
  inline static MulticastAction<> inputResume;

  static void Enable();
  static void Disable();
  static void UpdateInput() {}
};

}  // namespace Korvane
