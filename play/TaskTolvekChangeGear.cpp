/*
 * Holds a gear change back for a delay read once from the controller, running one step before the
 * wait and one after it.
 */
#include "play/TaskTolvekChangeGear.h"

#include <utility>

TaskTolvekChangeGear::TaskTolvekChangeGear(engine::Tolvek_CarControllerV3* controller, int gear, Step pre,
                                           Step post)
    : carController(controller),
      targetGear(gear),
      processPreChangeGear(std::move(pre)),
      processPostChangeGear(std::move(post)) {
  if (controller) durationTime = controller->gearShiftingDelay;
  if (processPreChangeGear) processPreChangeGear(targetGear);
}

void TaskTolvekChangeGear::FinishedProcess() {
  // The task is released before the post step runs, so a gear change started from that step can
  // already take it again.
  isUsed = false;
  if (carController && processPostChangeGear) processPostChangeGear(targetGear);
}
