#pragma once
// The level's per-frame runner of move-to, arc and gear-change tasks.

#include <memory>
#include <vector>

#include "core/kit/FastList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "play/TaskMoveTo.h"
#include "play/TaskParabolaMove.h"
#include "play/TaskTolvekChangeGear.h"

class TaskManager : public engine::Component {
 public:
  static TaskManager* Instance() { return instance_.get(); }

  // Tasks added while a pass runs (from a finish callback) join after that pass.
  void AddMoveTask(TaskMoveTo task);
  void AddParabolaMoveTask(TaskParabolaMove task);
  // Gear tasks belong to their controller's pool; the runner only holds them while they wait.
  void AddTolvekChangeGearTask(std::shared_ptr<TaskTolvekChangeGear> task);

  void DoMoveToTask(TaskMoveTo& task, float dt) { task.OnUpdate(dt); }
  void DoParabolaMoveTask(TaskParabolaMove& task, float dt) { task.OnUpdate(dt); }
  void DoTolvekChangeGearTask(TaskTolvekChangeGear& task, float dt) { task.OnUpdate(dt); }

  // One frame's passes: move-to, arc, gear change.
  void Step(float dt);

  const std::vector<TaskMoveTo>& moveToTasks() const { return moveToTasks_; }
  const std::vector<TaskParabolaMove>& parabolaMoveTasks() const { return parabolaMoveTasks_; }
  int tolvekChangeGearTaskCount() const { return tolvekChangeGearTasks_.Count(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  template <class Task>
  void RunPass(std::vector<Task>& tasks, std::vector<Task>& added, float dt);
  void RunGearPass(float dt);

  inline static engine::Ref<TaskManager> instance_;
  std::vector<TaskMoveTo> moveToTasks_;
  std::vector<TaskParabolaMove> parabolaMoveTasks_;
  Korvane::FastList<std::shared_ptr<TaskTolvekChangeGear>> tolvekChangeGearTasks_{
      64, Korvane::FastListExpandMode::Exponential, 100};
  std::vector<TaskMoveTo> addedMoveTo_;
  std::vector<TaskParabolaMove> addedParabola_;
  std::vector<std::shared_ptr<TaskTolvekChangeGear>> addedGear_;
  bool inPass_ = false;
};
