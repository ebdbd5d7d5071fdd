#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/MouseFinger.h"
#include "engine/testing/Runner.h"

using namespace engine;

TEST(MouseFingerTest, WindowPointsBecomeDrawablePixelsFromTheBottomLeft) {
  engine::testing::Runner runner;
  MouseFinger mouse(runner.runtime());
  mouse.SetSizes(540, 960, 540, 960);
  EXPECT_EQ(mouse.ToScreen(0, 0), (Vector2{0, 960}));
  EXPECT_EQ(mouse.ToScreen(100, 900), (Vector2{100, 60}));
  // A high-density display: twice the pixels per window point.
  mouse.SetSizes(540, 960, 1080, 1920);
  EXPECT_EQ(mouse.ToScreen(100, 900), (Vector2{200, 120}));
  mouse.SetSizes(0, 960, 1080, 1920);  // a window mid-resize keeps the last sizes
  EXPECT_EQ(mouse.ToScreen(100, 900), (Vector2{200, 120}));
}

TEST(MouseFingerTest, LeftButtonIsOneFingerThroughEveryPhase) {
  engine::testing::Runner runner;
  MouseFinger mouse(runner.runtime());
  mouse.SetSizes(540, 960, 540, 960);
  mouse.Moved(10, 10);  // hovering is no touch
  runner.Frame();
  EXPECT_EQ(Input::touchCount(), 0);

  mouse.Button(0, true, 100, 900);
  mouse.Button(0, true, 100, 900);  // a repeated press is one press
  runner.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, Input::kMouseFingerId);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, (Vector2{100, 60}));
  runner.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  mouse.Moved(130, 860);
  runner.Frame();
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.deltaPosition, (Vector2{30, 40}));
  mouse.Button(0, false, 130, 860);
  runner.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  runner.Frame();
  EXPECT_EQ(Input::touchCount(), 0);

  // The right button is a mouse button, not a finger; an unknown button is nothing.
  mouse.Button(1, true, 50, 50);
  mouse.Button(7, true, 50, 50);
  runner.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST(MouseFingerTest, LosingTheWindowLiftsAHeldFinger) {
  engine::testing::Runner runner;
  MouseFinger mouse(runner.runtime());
  mouse.SetSizes(540, 960, 540, 960);
  mouse.Button(0, true, 200, 200);
  runner.Frame();
  mouse.Moved(220, 200);
  mouse.ReleaseAll();
  runner.Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{220, 760}));
  // The release SDL may still send later is not a second one.
  mouse.Button(0, false, 220, 200);
  runner.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}
