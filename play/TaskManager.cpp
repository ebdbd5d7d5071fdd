/*
 * Steps three lists of timed tasks once a frame and drops those that have finished. Additions made
 * while a Step runs go to side lists, so a callback can queue new work without changing the list
 * being walked. Move-to and arc tasks call their own finish callback, whereas gear tasks are
 * finished by the runner.
 */
#include "play/TaskManager.h"

#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "play/GameLogic.h"

ENGINE_COMPONENT(TaskManager);

// A newer manager replaces an older one together with its whole game object. The old one goes
// first, so its OnDestroy clears instance_ before the new one is stored.
void TaskManager::Awake() {
  if (TaskManager* old = instance_.get(); old && old != this) engine::DestroyImmediate(&old->gameObject());
  instance_ = this;
  if (GameLogic* logic = GameLogic::Instance()) logic->taskMgr = this;
}

void TaskManager::OnDestroy() {
  // A manager that has already been replaced must not clear its successor's entry.
  if (instance_.get() == this) instance_.reset();
}

void TaskManager::AddMoveTask(TaskMoveTo task) {
  (inPass_ ? addedMoveTo_ : moveToTasks_).push_back(std::move(task));
}

void TaskManager::AddParabolaMoveTask(TaskParabolaMove task) {
  (inPass_ ? addedParabola_ : parabolaMoveTasks_).push_back(std::move(task));
}

void TaskManager::AddTolvekChangeGearTask(std::shared_ptr<TaskTolvekChangeGear> task) {
  if (!task) return;
  if (inPass_)
    addedGear_.push_back(std::move(task));
  else
    tolvekChangeGearTasks_.Add(std::move(task));
}

void TaskManager::Update() { Step(engine::Time::deltaTime()); }

// Tasks are updated first, then the finished ones are squeezed out in order, then the waiting ones
// join. With tasks A, B, C and B finished, C moves into slot 1 and the tail is erased.
template <class Task>
void TaskManager::RunPass(std::vector<Task>& tasks, std::vector<Task>& added, float dt) {
  if (!tasks.empty()) {
    // A finished task leaves the list in the pass after the one that called its callback.
    std::vector<bool> finished(tasks.size(), false);
    bool any = false;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      if (tasks[i].IsFinished()) {
        finished[i] = any = true;
      } else {
        tasks[i].OnUpdate(dt);
      }
    }
    if (any) {
      std::size_t keep = 0;
      for (std::size_t i = 0; i < tasks.size(); ++i)
        if (!finished[i]) {
          if (keep != i) tasks[keep] = std::move(tasks[i]);
          ++keep;
        }
      tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(keep), tasks.end());
    }
  }
  for (Task& t : added) tasks.push_back(std::move(t));
  added.clear();
}

void TaskManager::RunGearPass(float dt) {
  int i = 0;
  while (i < tolvekChangeGearTasks_.Count()) {
    // This copy keeps the task alive after it leaves the list.
    std::shared_ptr<TaskTolvekChangeGear> task = tolvekChangeGearTasks_[i];
    if (task->IsFinished()) {
      // The task leaves the list before its post step runs, so that step can queue the same task
      // again; it then waits in addedGear_. The index stays put because the list got shorter.
      tolvekChangeGearTasks_.RemoveAt(i);
      task->FinishedProcess();
    } else {
      DoTolvekChangeGearTask(*task, dt);
      ++i;
    }
  }
  for (auto& t : addedGear_) tolvekChangeGearTasks_.Add(std::move(t));
  addedGear_.clear();
}

void TaskManager::Step(float dt) {
  // The flag covers all three passes. A move-to task queued by a gear callback therefore joins at
  // the end of the next Step's move-to pass and gets its first update in the Step after that.
  inPass_ = true;
  RunPass(moveToTasks_, addedMoveTo_, dt);
  RunPass(parabolaMoveTasks_, addedParabola_, dt);
  RunGearPass(dt);
  inPass_ = false;
}
