#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

struct Listener : Component {
  std::vector<std::string> calls;
  void OnApplicationFocus(bool f) override { calls.push_back(f ? "focus" : "blur"); }
  void OnApplicationPause(bool p) override { calls.push_back(p ? "pause" : "resume"); }
};

void PushWindowEvent(SDL_Window* window, Uint8 type) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window);
  e.window.event = type;
  SDL_PushEvent(&e);
}

}  // namespace

TEST_F(WindowTest, WindowEventsBecomeApplicationCallbacksAndCloseQuits) {
  auto* listener = GameObject::Create("listener")->AddComponent<Listener>();
  runner_.Frame();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever the window system said on opening
  listener->calls.clear();
  PushWindowEvent(platform_->window(), SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(platform_->window(), SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(platform_->window(), SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(platform_->window(), SDL_WINDOWEVENT_FOCUS_GAINED);
  platform_->PollEvents();
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  EXPECT_FALSE(Application::IsQuitRequested());
  PushWindowEvent(platform_->window(), SDL_WINDOWEVENT_CLOSE);
  platform_->PollEvents();
  EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(WindowTest, OpensPortraitAndResizesTheDrawingSurface) {
  GameObject* go = GameObject::Create("Main Camera");
  go->transform().set_position({0, 0, -10});
  Camera* camera = go->AddComponent<Camera>();
  RenderSystem& render = runner_.runtime().Service<RenderSystem>();
  EXPECT_EQ(render.screenWidth(), 540);
  EXPECT_EQ(render.screenHeight(), 960);
  EXPECT_EQ(Shoot().size(), 540u * 960u * 4u);

  SDL_SetWindowSize(platform_->window(), 360, 480);
  // The window system confirms the new size asynchronously.
  for (int i = 0; i < 200 && render.screenWidth() != 360; ++i) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 10)) platform_->HandleEvent(e);
  }
  EXPECT_EQ(render.screenWidth(), 360);
  EXPECT_EQ(render.screenHeight(), 480);
  EXPECT_FLOAT_EQ(camera->aspect(), 360.0f / 480.0f);
  std::vector<std::uint8_t> picture = Shoot();
  EXPECT_EQ(picture.size(), 360u * 480u * 4u);
  EXPECT_GT(CountNear(picture, RenderSettings::Get().skyColor), 360 * 480 - 10);
}

// The executable itself: `giants --screenshot FILE --frames N`.
TEST(GiantsExecutableTest, ScreenshotOptionWritesThePictureOfFrameN) {
  const char* exe = std::getenv("GIANTS_EXECUTABLE");
  if (!exe) GTEST_SKIP() << "GIANTS_EXECUTABLE not set (the Xvfb run sets it)";
  auto dir = TestTempDir("screenshot_test");
  std::string shot = (dir / "frame.png").string();
  std::string quiet = " >" + (dir / "log.txt").string() + " 2>&1";
  // As in this program: the GL driver's own leaks are not ours (see SanitizerDefaults.cpp).
  std::string base = std::string("ASAN_OPTIONS=detect_leaks=0 '") + exe + "' --data-dir '" + dir.string() + "'";
  ASSERT_EQ(std::system((base + " --screenshot '" + shot + "' --frames 3" + quiet).c_str()), 0);
  auto image = PngFile::Load(shot);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 540);
  EXPECT_EQ(image->height, 960);
  // Usage errors: a screenshot needs a frame count and a window.
  EXPECT_NE(std::system((base + " --screenshot '" + shot + "'" + quiet).c_str()), 0);
  EXPECT_NE(std::system((base + " --headless --frames 2 --screenshot '" + shot + "'" + quiet).c_str()), 0);
}

namespace {

// Share of pixels within `tolerance` of an RGB colour.
double ShareOf(const Texture2D& image, int r, int g, int b, int tolerance = 10) {
  size_t n = 0, total = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  for (size_t i = 0; i < total; ++i) {
    const std::uint8_t* p = &image.pixels[i * 4];
    if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance)
      ++n;
  }
  return total ? static_cast<double>(n) / static_cast<double>(total) : 0.0;
}

}  // namespace

// The real boot: a fresh install shows the loading screen with its consent dialog; once a
// first launch has been agreed (the headless driver taps through it), a window run shows the
// level scene with its giant against the sky.
TEST(GiantsExecutableTest, LoadingScreenAndLevelSceneAreDrawn) {
  const char* exe = std::getenv("GIANTS_EXECUTABLE");
  if (!exe) GTEST_SKIP() << "GIANTS_EXECUTABLE not set (the Xvfb run sets it)";
  auto dir = TestTempDir("boot_screenshots");
  std::string quiet = " >" + (dir / "log.txt").string() + " 2>&1";
  std::string base = std::string("ASAN_OPTIONS=detect_leaks=0 '") + exe + "' --data-dir '" + (dir / "data").string() + "'";

  std::string loading = (dir / "loading.png").string();
  ASSERT_EQ(std::system((base + " --screenshot '" + loading + "' --frames 40" + quiet).c_str()), 0);
  auto shot = PngFile::Load(loading);
  ASSERT_TRUE(shot);
  // Not blank: black background plus the dialog's and texts' own colours.
  EXPECT_LT(ShareOf(*shot, 0, 0, 0, 4), 0.98);
  EXPECT_GT(ShareOf(*shot, 0, 0, 0, 4), 0.01);

  ASSERT_EQ(std::system((base + " --headless --frames 900" + quiet).c_str()), 0);
  std::string level = (dir / "level.png").string();
  ASSERT_EQ(std::system((base + " --screenshot '" + level + "' --frames 300" + quiet).c_str()), 0);
  shot = PngFile::Load(level);
  ASSERT_TRUE(shot);
  double sky = ShareOf(*shot, 148, 199, 219);
  EXPECT_GT(sky, 0.1) << "the first level's sky colour (the jungle theme's)";
  EXPECT_LT(sky, 0.9) << "and the road and the giant in front of it";
}

TEST_F(WindowTest, KeysMouseMotionAndCursorLockGoThroughTheWindow) {
  runner_.Frame();
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_d;
  platform_->HandleEvent(key);
  key.key.repeat = 1;  // auto-repeat is no new press
  platform_->HandleEvent(key);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 100;
  motion.motion.xrel = -4;
  motion.motion.yrel = 6;
  platform_->HandleEvent(motion);
  runner_.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
  EXPECT_LT(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_LT(Input::GetAxis("Mouse Y"), 0.0f);  // the window's y runs down
  key.type = SDL_KEYUP;
  key.key.repeat = 0;
  platform_->HandleEvent(key);
  runner_.Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));

  Cursor::set_lockState(CursorLockMode::Locked);
  platform_->PollEvents();
  // Xvfb may refuse relative mode (logged); where it works SDL reports it on.
  if (SDL_GetRelativeMouseMode()) {
    Cursor::set_lockState(CursorLockMode::None);
    platform_->PollEvents();
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
  }
}
