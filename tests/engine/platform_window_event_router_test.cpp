/*
 * Feeds window events straight into the router and checks what comes out: focus and pause
 * callbacks on a component, the render system's screen size, and the quit request. No real window
 * is involved.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/WindowEventRouter.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/Runner.h"

using namespace engine;

namespace {

// Records both kinds of callback in one list, so their relative order can be checked.
struct Listener : Component {
  std::vector<std::string> calls;
  void OnApplicationFocus(bool f) override { calls.push_back(f ? "focus" : "blur"); }
  void OnApplicationPause(bool p) override { calls.push_back(p ? "pause" : "resume"); }
};

}  // namespace

TEST(WindowEventRouterTest, RepeatedEventsReachTheGameOnceEach) {
  engine::testing::Runner runner;
  auto* listener = GameObject::Create("listener")->AddComponent<Listener>();
  runner.Frame();
  WindowEventRouter router(runner.runtime());
  router.Focus(true);  // already focused at start
  router.Focus(false);
  router.Focus(false);
  router.Minimized(true);
  router.Minimized(true);
  router.Minimized(false);
  router.Focus(true);
  // Seven events give four calls: the first focus and the repeated blur and minimise change
  // nothing and are dropped.
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  EXPECT_TRUE(Application::isFocused());
}

TEST(WindowEventRouterTest, ResizeUpdatesTheScreenAndCloseQuits) {
  engine::testing::Runner runner;
  WindowEventRouter router(runner.runtime());
  RenderSystem& render = runner.runtime().Service<RenderSystem>();
  router.Resized(720, 1280);
  EXPECT_EQ(render.screenWidth(), 720);
  EXPECT_EQ(render.screenHeight(), 1280);
  // One bad dimension is enough to reject the pair; the valid 500 must not be applied alone.
  router.Resized(0, 500);  // mid-resize or minimised: keep the last real size
  router.Resized(300, -1);
  EXPECT_EQ(render.screenWidth(), 720);
  EXPECT_EQ(render.screenHeight(), 1280);
  // Checked before the close event, to show that the resizes did not request a quit.
  EXPECT_FALSE(Application::IsQuitRequested());
  router.CloseRequested();
  EXPECT_TRUE(Application::IsQuitRequested());
}
