/*
 * Feeds raw key, mouse and cursor changes into a runtime's InputState and checks what the static
 * Input and Cursor calls report. Pushed events are queued and take effect at the next Frame, so
 * each check follows a Frame call. Press, release and axis values last for one frame, while a held
 * key stays down until its release is processed.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/MouseFinger.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

using namespace engine;
using engine::testing::LogCapture;
using engine::testing::Runner;

namespace {

TEST(InputKeysTest, HeldKeysPressAndReleaseFramesAndAQuickTapStillHolds) {
  Runner run;
  InputState& in = run.runtime().Service<InputState>();
  in.PushKey(KeyCode::W, true);
  run.Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  run.Frame();
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  in.PushKey(KeyCode::W, false);
  run.Frame();
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));

  // Down and up between two frames: one frame down, the next one up.
  in.PushKey(KeyCode::S, true);
  in.PushKey(KeyCode::S, false);
  run.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::S));
  run.Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::S));
  // None and Count are no real keys, so asking for them must answer false.
  EXPECT_FALSE(Input::GetKey(KeyCode::None));
  EXPECT_FALSE(Input::GetKey(KeyCode::Count));
}

TEST(InputKeysTest, MouseAxesAreThisFramesMotion) {
  Runner run;
  LogCapture log;
  MouseFinger mouse(run.runtime());
  mouse.SetSizes(540, 960, 1080, 1920);  // two pixels per window point
  mouse.Motion(3, -2);  // right and up (window y runs down)
  mouse.Motion(2, 0);
  run.Frame();
  // The motions add up within the frame: (3 + 2) points times 2 pixels is 10. Vertically, -2
  // points become +4 because the axis points up.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 10 * Input::kMouseAxisPerPixel);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 4 * Input::kMouseAxisPerPixel);
  run.Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  // Asked twice on purpose: an unsupported axis reads 0 and warns once, not at every query.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(InputKeysTest, CursorLockIsStateTheWindowApplies) {
  Runner run;
  EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
  Cursor::set_lockState(CursorLockMode::Locked);
  Cursor::set_visible(false);
  EXPECT_EQ(run.runtime().Service<InputState>().cursorLock, CursorLockMode::Locked);
  EXPECT_FALSE(Cursor::visible());
}

}  // namespace
