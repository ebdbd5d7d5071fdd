// The finger's drag as steering: the normal mode's per-frame drag, the hyper-casual mode's
// smoothed drag speed, auto-move or finger throttle, and invert.
#include <gtest/gtest.h>

#include "car_support.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/testing/Runner.h"
#include "engine/ui/Screen.h"

namespace {

// Looks the service up on each call, because every test and every table case has a runner of its
// own and a kept reference would outlast it.
engine::InputState& Fingers() { return engine::Runtime::Current().Service<engine::InputState>(); }

}  // namespace

// The steer value is the frame's drag as a share of the screen width, times 64, limited to 1.
TEST(TouchSteering, NormalModeSteersByTheFramesDragAt1080Wide) {
  struct Case {
    float pixels;
    bool invert;
    float want;
  };
  // 17 pixels give 1.007 and meet the limit; 8 pixels give 0.474 either way, with the sign turned
  // by invert.
  for (const Case& c : {Case{17, false, 1.0f}, Case{8, false, 8.0f / 1080 * 64}, Case{-8, false, -8.0f / 1080 * 64},
                        Case{8, true, -8.0f / 1080 * 64}}) {
    engine::testing::Runner r;
    engine::Screen::SetResolution(1080, 1920);
    car_test::Services({.autoMove = true});
    TouchInputManager* touch = car_test::Touch();
    touch->enableInvert = c.invert;
    r.Frame();
    // The press gets a frame to itself, so the move after it is measured from a known position.
    Fingers().PushTouchDown(0, {500, 800});
    r.Frame();
    Fingers().PushTouchMove(0, {500 + c.pixels, 800});
    r.Frame();
    EXPECT_TRUE(touch->AnyTouchDown());
    EXPECT_NEAR(touch->GetInputs().steerInput, c.want, 1e-3f) << c.pixels;
    EXPECT_FLOAT_EQ(touch->GetInputs().throttleInput, 1);
    // A held finger that does not move steers straight.
    r.Frame();
    EXPECT_NEAR(touch->GetInputs().steerInput, 0, 1e-6f);
  }
  // Confirms that the 17-pixel case lies just over 1 and so really tests the limit.
  EXPECT_NEAR(17.0f / 1080 * 64, 1.007f, 1e-3f);
}

TEST(TouchSteering, HyperCasualSettlesOnTheDragSpeedAndDecaysAFifthPerFrame) {
  engine::testing::Runner r;
  engine::Screen::SetResolution(1080, 1920);
  car_test::Services({.autoMove = true, .hyperCasual = true});
  TouchInputManager* touch = car_test::Touch();
  r.Frame();
  float x = 300;
  Fingers().PushTouchDown(0, {x, 800});
  r.Frame();
  // 0.1 screen widths per second at 60 frames per second.
  for (int i = 0; i < 600; ++i) {
    // 1.8 pixels a frame are 108 a second, a tenth of the 1080 width. Ten seconds of it let the
    // smoothed speed settle, for a steer value near 0.533.
    x += 108.0f / 60;
    Fingers().PushTouchMove(0, {x, 800});
    r.Frame();
  }
  EXPECT_NEAR(touch->GetInputs().steerInput, 0.1f * 5.3318f, 0.01f);
  Fingers().PushTouchUp(0, {x, 800});
  r.Frame();
  r.Frame();
  // Sampled two frames after the finger lifts, so the next frame shows pure decay.
  const float before = touch->gestureWidthRatioSpeed;
  r.Frame();
  EXPECT_NEAR(touch->gestureWidthRatioSpeed, before * 0.8f, 1e-5f);
  // A frozen frame keeps the speed instead of dividing by zero.
  engine::Time::set_timeScale(0);
  // A new finger moves while time stands still, which makes the frame's duration zero just when a
  // speed would be worked out.
  Fingers().PushTouchDown(1, {x, 800});
  r.Frame();
  Fingers().PushTouchMove(1, {x + 30, 800});
  r.Frame();
  EXPECT_TRUE(std::isfinite(touch->gestureWidthRatioSpeed));
  engine::Time::set_timeScale(1);
}

// Throttle and brake are opposites in every row: whatever does not drive the car brakes it.
TEST(TouchSteering, ThrottleFollowsAutoMoveOrTheFinger) {
  struct Case {
    bool root, autoMove, finger, touchOn;
    float throttle, brake;
  };
  const Case cases[] = {
      {true, true, false, true, 1, 0},    // auto-move drives without a finger
      {true, false, false, true, 0, 1},   // finger throttle: lifted brakes
      {true, false, true, true, 1, 0},
      {false, true, false, true, 0, 1},   // no services root: no auto-move
      {true, false, true, false, 0, 1},   // touch switched off: no finger counts
  };
  for (const Case& c : cases) {
    engine::testing::Runner r;
    // Without this call there is no services root, which must count as auto-move off.
    if (c.root) car_test::Services({.autoMove = c.autoMove});
    TouchInputManager* touch = car_test::Touch();
    touch->EnableTouchController(c.touchOn);
    r.Frame();
    if (c.finger) Fingers().PushTouchDown(0, {100, 100});
    r.Frame();
    SCOPED_TRACE(std::to_string(c.root) + std::to_string(c.autoMove) + std::to_string(c.finger) +
                 std::to_string(c.touchOn));
    EXPECT_FLOAT_EQ(touch->GetInputs().throttleInput, c.throttle);
    EXPECT_FLOAT_EQ(touch->GetInputs().brakeInput, c.brake);
    EXPECT_FLOAT_EQ(touch->GetInputs().steerInput, 0);
  }
}

TEST(TouchSteering, TheDebugSliderRatioScalesTheNormalMode) {
  engine::testing::Runner r;
  engine::Screen::SetResolution(1080, 1920);
  Korvane::GameConfigManager* config = car_test::Services();
  // The slider stores a divisor, so 1/50 means a factor of 50 in place of 64: 10 pixels steer
  // 0.463, not 0.593.
  config->SetControlSensitivityScreenWidthDivideRatio(1.0f / 50);
  TouchInputManager* touch = car_test::Touch();
  r.Frame();
  Fingers().PushTouchDown(0, {500, 800});
  r.Frame();
  Fingers().PushTouchMove(0, {510, 800});
  r.Frame();
  EXPECT_NEAR(touch->GetSteerInputRaw(), 10.0f / 1080 * 50, 1e-4f);
}
