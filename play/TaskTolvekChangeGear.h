#pragma once
// A delayed gear change of a car controller; the controller keeps a pool of these.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/vehicle/Tolvek_CarControllerV3.h"

class TaskTolvekChangeGear {
 public:
  using Step = std::function<void(int)>;

  // Runs the pre step at once; the delay is the controller's gearShiftingDelay.
  TaskTolvekChangeGear(engine::Tolvek_CarControllerV3* carController, int targetGear, Step processPreChangeGear,
                       Step processPostChangeGear);

  void OnUpdate(float dt) { timeElapsed += dt; }
  bool IsFinished() const { return !carController || durationTime <= timeElapsed; }
  // Back to the pool; the post step runs only while the controller exists.
  void FinishedProcess();

  engine::Ref<engine::Tolvek_CarControllerV3> carController;
  int targetGear = -1;
  Step processPreChangeGear;
  Step processPostChangeGear;
  bool isUsed = false;
  float durationTime = 0.0f;
  float timeElapsed = 0.0f;
};
