// The level's task runner: arcs, move-to tasks and delayed gear changes, and what finish
// callbacks may do inside a pass.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/testing/Runner.h"
#include "engine/vehicle/Tolvek_CarControllerV3.h"
#include "play/GameLogic.h"
#include "play/PhysicsUtil.h"
#include "play/TaskManager.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Members are built in this order: the runner before the objects, and the game logic before the
// task manager, which registers itself in the logic's slot.
struct TaskLevel {
  engine::testing::Runner runner;
  GameLogic* logic = GameObject::Create("GameLogic")->AddComponent<GameLogic>();
  TaskManager* tasks = GameObject::Create("TaskManager")->AddComponent<TaskManager>();
};

}  // namespace

// Works the arc out by hand from the flight times: rise and fall each take sqrt(2 * 5 / 9.81), and
// the level speed is the distance over their sum.
TEST(PhysicsUtil, ArcFromOriginTenAlongWithFiveAboveFollowsTheFlightTimes) {
  const Vector3 v = PhysicsUtil::GetParabolaInitVelocity({0, 0, 0}, {10, 0, 0}, -9.81f, 5, 0);
  // About 1.01 s, so v.y should be 9.90 and v.x 10 / 2.02 = 4.95.
  const float half = std::sqrt(10.0f / 9.81f);
  EXPECT_NEAR(v.y, std::sqrt(2 * 9.81f * 5), 1e-4f);
  EXPECT_NEAR(v.x, 10.0f / (2 * half), 1e-4f);
  EXPECT_FLOAT_EQ(v.z, 0.0f);

  // Level ends with no lift: no flight time, so no speed rather than an endless one.
  const Vector3 flat = PhysicsUtil::GetParabolaInitVelocity({0, 2, 0}, {10, 2, 0}, -9.81f, 0, 0);
  EXPECT_TRUE(std::isfinite(flat.x));
  EXPECT_FLOAT_EQ(flat.x, 0.0f);
  EXPECT_FLOAT_EQ(flat.y, 0.0f);

  // The vertical speed ends the step at 4 - 10 * 0.5 = -1, so y goes from 2 to 1.5. Using the
  // average speed over the step would give 2.75.
  const Vector3 next = PhysicsUtil::GetParabolaNextPosition({1, 2, 3}, {1, 4, -1}, -10, 0.5f);
  EXPECT_FLOAT_EQ(next.x, 1.5f);
  EXPECT_FLOAT_EQ(next.y, 2 + (4 - 5) * 0.5f) << "the step's end velocity";
  EXPECT_FLOAT_EQ(next.z, 2.5f);
}

TEST(TaskManager, TheRunnerTakesTheSceneSlotAndASecondOneReplacesTheFirst) {
  TaskLevel level;
  EXPECT_EQ(level.logic->taskMgr.get(), level.tasks);
  EXPECT_EQ(TaskManager::Instance(), level.tasks);
  // The newcomer takes over both the static instance and the logic's slot while the first manager
  // still exists.
  auto* second = GameObject::Create("TaskManager2")->AddComponent<TaskManager>();
  EXPECT_EQ(TaskManager::Instance(), second);
  EXPECT_EQ(level.logic->taskMgr.get(), second);
}

// The arc ends by time and not by arrival: the object passes its target and flies on until 10 s
// are up.
TEST(TaskManager, AnArcFliesItsWholeLifeBelowItsTargetAndCallsBackOnceThenLeaves) {
  TaskLevel level;
  GameObject* missile = GameObject::Create("Missile");
  int calls = 0;
  level.tasks->AddParabolaMoveTask(TaskParabolaMove(missile, {10, 0, 0}, 5, [&](GameObject* go) {
    EXPECT_EQ(go, missile);
    ++calls;
  }));
  // 999 steps make 9.99 s, one step short of the end.
  for (int i = 0; i < 999; ++i) level.tasks->Step(0.01f);
  EXPECT_EQ(calls, 0);
  EXPECT_LT(missile->transform().position().y, -100.0f) << "it keeps falling past the target";
  level.tasks->Step(0.01f);
  EXPECT_EQ(calls, 1) << "after 10 s";
  ASSERT_EQ(level.tasks->parabolaMoveTasks().size(), 1u) << "leaves in the next pass";
  // A finished task stays listed until the following pass removes it, and that pass must not call
  // back again.
  level.tasks->Step(0.01f);
  EXPECT_TRUE(level.tasks->parabolaMoveTasks().empty());
  EXPECT_EQ(calls, 1);
}

// The target's position is read as a screen point and turned into a world point 0.4 in front of
// the main camera, so the logic needs its camera first.
TEST(TaskManager, MoveToReachesHalfwayAtHalfTimeLandsCallsBackAndLeavesTheNextFrame) {
  TaskLevel level;
  GameObject* camObject = GameObject::Create("Main");
  auto* cam = camObject->AddComponent<engine::Camera>();
  level.logic->Main = cam;
  GameObject* coin = GameObject::Create("Coin");
  coin->transform().set_localScale({1, 1, 1});
  GameObject* target = GameObject::Create("Target");
  target->transform().set_position({100, 200, 0});
  const Vector3 point = cam->ScreenToWorldPoint({100, 200, 0.4f});

  int calls = 0;
  level.tasks->AddMoveTask(TaskMoveTo(coin, &target->transform(), {3, 3, 3}, 1.0f, [&](GameObject*) { ++calls; }));
  // Half of the 1 s duration: the scale is midway from 1 to 3, and the coin is midway from the
  // origin to the point.
  level.tasks->Step(0.5f);
  EXPECT_NEAR(coin->transform().localScale().x, 2.0f, 1e-4f) << "t' = 0.5";
  EXPECT_NEAR((coin->transform().position() - point * 0.5f).Magnitude(), 0.0f, 1e-3f);
  EXPECT_EQ(calls, 0);
  level.tasks->Step(0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR((coin->transform().position() - point).Magnitude(), 0.0f, 1e-3f);
  EXPECT_EQ(level.tasks->moveToTasks().size(), 1u);
  level.tasks->Step(0.1f);
  EXPECT_TRUE(level.tasks->moveToTasks().empty());
  EXPECT_EQ(calls, 1);

  // No duration: it lands in its first step rather than dividing by zero.
  GameObject* other = GameObject::Create("Other");
  level.tasks->AddMoveTask(TaskMoveTo(other, &target->transform(), {2, 2, 2}, 0.0f, [&](GameObject*) { ++calls; }));
  level.tasks->Step(0.016f);
  EXPECT_EQ(calls, 2);
  EXPECT_FLOAT_EQ(other->transform().localScale().x, 2.0f);
  EXPECT_TRUE(std::isfinite(other->transform().position().x));
}

// The first callback destroys its own object and adds a task while the manager is still walking
// its list.
TEST(TaskManager, FinishCallbacksMayAddTasksAndDestroyTheirObjectWithoutUpsettingThePass) {
  TaskLevel level;
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* target = GameObject::Create("Target");
  std::vector<std::string> seen;
  level.tasks->AddMoveTask(TaskMoveTo(a, &target->transform(), {1, 1, 1}, 0.1f, [&](GameObject* go) {
    seen.push_back("a done");
    engine::DestroyImmediate(go);
    level.tasks->AddMoveTask(TaskMoveTo(b, &target->transform(), {1, 1, 1}, 0.1f, [&](GameObject*) {
      seen.push_back("b done");
    }));
  }));
  // Moves the same object as the task added inside the callback, so two tasks on one object must
  // run side by side.
  level.tasks->AddMoveTask(TaskMoveTo(b, &target->transform(), {1, 1, 1}, 0.5f, [&](GameObject*) {
    seen.push_back("b first done");
  }));
  // Finishes a's 0.1 s task and brings b's first to 0.2 of 0.5 s. The new task gets no time in
  // this pass.
  level.tasks->Step(0.2f);
  EXPECT_EQ(seen, std::vector<std::string>{"a done"});
  // The three are a's finished task, which leaves in the next pass, b's first task and the newly
  // added one.
  EXPECT_EQ(level.tasks->moveToTasks().size(), 3u) << "the added task joins after the pass";
  level.tasks->Step(0.2f);
  // The added task ended in the step before, at 0.2 of 0.1 s; b's first ends here at 0.6 of 0.5 s.
  level.tasks->Step(0.2f);
  EXPECT_EQ(seen, (std::vector<std::string>{"a done", "b done", "b first done"}));
}

TEST(TaskManager, AGearChangeWaitsTheShiftDelayAndAGoneControllerSkipsThePostStep) {
  TaskLevel level;
  auto* car = GameObject::Create("Car")->AddComponent<engine::Tolvek_CarControllerV3>();
  car->gearShiftingDelay = 0.25f;
  std::vector<std::string> steps;
  // The constructor runs the pre step itself, before the task is handed to the manager.
  auto task = std::make_shared<TaskTolvekChangeGear>(
      car, 2, [&](int g) { steps.push_back("pre " + std::to_string(g)); },
      [&](int g) { steps.push_back("post " + std::to_string(g)); });
  EXPECT_EQ(steps, std::vector<std::string>{"pre 2"});
  // The caller marks the task as in use; the manager clears the mark when it drops the task, which
  // lets the same object be used again.
  task->isUsed = true;
  level.tasks->AddTolvekChangeGearTask(task);
  // Each step compares the time already waited and adds its own afterwards. That is why 0.2 and
  // then 0.1 do not fire, and a step of zero length does.
  level.tasks->Step(0.2f);
  EXPECT_EQ(steps.size(), 1u);
  level.tasks->Step(0.1f);  // waited 0.2: not yet
  EXPECT_EQ(steps.size(), 1u);
  level.tasks->Step(0.0f);  // 0.3 >= 0.25
  EXPECT_EQ(steps.back(), "post 2");
  EXPECT_FALSE(task->isUsed);
  EXPECT_EQ(level.tasks->tolvekChangeGearTaskCount(), 0);

  task->isUsed = true;
  // The elapsed time is not reset when a task ends, so reuse starts by setting it back.
  task->timeElapsed = 0;
  level.tasks->AddTolvekChangeGearTask(task);
  engine::DestroyImmediate(&car->gameObject());
  // Far short of the delay, yet the task is dropped in this pass: a gone controller ends it
  // without waiting.
  level.tasks->Step(0.01f);
  EXPECT_EQ(steps.back(), "post 2") << "no post step for a gone controller";
  EXPECT_EQ(steps.size(), 2u);
  EXPECT_FALSE(task->isUsed);
  EXPECT_EQ(level.tasks->tolvekChangeGearTaskCount(), 0);
}
