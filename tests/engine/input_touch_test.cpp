/*
 * Drives touches and the mouse through frames and checks the phases that Input reports, then how
 * gesture code filters and averages fingers. Some tests use a scripted driver whose presses, drags
 * and releases run the frame themselves; others push raw events into InputState and call Frame by
 * hand. A finger that ends stays visible for one frame with its final phase, and the next frame
 * drops it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/DragTranslate.h"
#include "engine/input/Input.h"
#include "engine/input/TouchGestures.h"
#include "engine/testing/LogCapture.h"
#include "ui_fixture.h"

using namespace engine;

TEST(InputTouchTest, ScriptedDriverGivesEachPhaseInTurn) {
  engine::testing::Runner runner;
  engine::testing::ScriptedInput input(runner);
  EXPECT_EQ(Input::touchCount(), 0);

  int a = input.Press({100, 200});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, a);
  runner.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  int b = input.Press({500, 500});
  EXPECT_NE(a, b);
  input.DragTo(a, {130, 240});
  Touch moved = Input::GetTouch(0);
  EXPECT_EQ(moved.phase, TouchPhase::Moved);
  // The delta is the way moved since the last frame: from (100, 200) to (130, 240) is (30, 40).
  EXPECT_EQ(moved.deltaPosition, (Vector2{30, 40}));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

  input.Release(a);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{130, 240}));
  input.Cancel(b);
  // The first finger had its Ended frame already and is gone, so the cancelled one has moved up to
  // index 0. An index is not a stable name for a finger; fingerId is.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  runner.Frame();
  EXPECT_EQ(Input::touchCount(), 0);

  engine::testing::LogCapture cap;
  // An index out of range gives a default touch and an error in the log instead of failing.
  EXPECT_EQ(Input::GetTouch(3).fingerId, 0);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "index 3 out of range"));
}

// A finger shows one phase per frame, so a release that arrives with its press has to wait a
// frame, or code that polls would never see the touch. The move is merged into the press, hence
// Began at (12, 10).
TEST(InputTouchTest, APressAndReleaseInOneFrameAreSeenInTwo) {
  engine::testing::Runner runner;
  auto& state = runner.runtime().Service<InputState>();
  state.PushTouchDown(1, {10, 10});
  state.PushTouchMove(1, {12, 10});
  state.PushTouchUp(1, {12, 10});
  state.PushTouchDown(2, {50, 50});  // queued behind the release, keeps its order
  runner.Frame();
  // Finger 2 is not shown yet, although nothing about it conflicts: it waits behind the delayed
  // release so that events stay in order.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{12, 10}));
  runner.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  engine::testing::LogCapture cap;
  state.PushTouchUp(7, {0, 0});
  runner.Frame();
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "release of finger 7 that is not down"));
}

TEST(InputTouchTest, MouseButtonsAndTheMouseAsAFinger) {
  engine::testing::Runner runner;
  auto& state = runner.runtime().Service<InputState>();
  // Press and release come in the same frame and are spread over two, as with touches. The left
  // button also acts as a finger with its own id.
  state.PushMouseButton(0, true, {300, 400});
  state.PushMouseButton(0, false, {300, 400});
  runner.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
  runner.Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  state.PushMouseMove({1, 2});
  runner.Frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), (Vector2{1, 2}));
  EXPECT_EQ(Input::touchCount(), 0) << "moving without the button is no touch";
}

TEST(InputTouchTest, GestureEventAndFilteredFingers) {
  UiFixture ui;
  auto* button = ui.Make<Image>("button", {0, 0}, {200, 200});
  (void)button;
  auto* drag = CreateUIObject("Controls")->AddComponent<DragTranslate>();
  std::vector<Vector2> deltas;
  TouchGestures::current().onGesture.AddListener(
      [&](const std::vector<const Finger*>& fingers) { deltas.push_back(TouchGestures::GetScreenDelta(fingers)); });

  ui.runner.Frame();
  EXPECT_TRUE(deltas.empty()) << "no finger, no event";

  int steer = ui.input.Press({100, 100});
  int onButton = ui.input.Press({540, 960});
  EXPECT_EQ(drag->Use.GetFingers().size(), 1u) << "the finger that went down on the UI does not count";
  // The presses above ran frames with fingers down, which raised the event too; clear those
  // entries to count the drag alone.
  deltas.clear();
  ui.input.DragTo(steer, {120, 100});
  ASSERT_EQ(deltas.size(), 1u);
  // The event passes on both fingers, also the one that started on the button: (20, 0) and (0, 0)
  // average to (10, 0).
  EXPECT_EQ(deltas[0], (Vector2{10, 0})) << "average of a moving and a resting finger";

  ui.input.Release(steer);
  auto fingers = drag->Use.GetFingers();
  // The released finger is still listed for one frame, with set false and up true, so that users
  // can react to the release. Passing true leaves such fingers out.
  ASSERT_EQ(fingers.size(), 1u);
  EXPECT_FALSE(fingers[0]->set);
  EXPECT_TRUE(fingers[0]->up);
  EXPECT_TRUE(drag->Use.GetFingers(true).empty());
  ui.runner.Frame();
  EXPECT_TRUE(drag->Use.GetFingers().empty());

  drag->Use.ignoreStartedOverGui = false;
  // With the filter off, the finger resting on the button counts. Asking for two then gives an
  // empty list, not a list of one.
  EXPECT_EQ(drag->Use.GetFingers().size(), 1u);
  drag->Use.requiredFingerCount = 2;
  EXPECT_TRUE(drag->Use.GetFingers().empty());
  ui.input.Release(onButton);
}
