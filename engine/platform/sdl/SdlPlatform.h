#pragma once
// The desktop window: SDL2 video with an OpenGL 3.3 core context, window events into the
// runtime, frame pacing by target frame rate or vertical sync, and screenshots.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/WindowEventRouter.h"

namespace engine {

class GlRenderBackend;
class Runtime;

struct WindowConfig {
  std::string title = "Giants";
  int width = 540;  // portrait, phone-shaped
  int height = 960;
  bool hidden = false;  // tests draw without showing a window
};

class SdlPlatform : public Platform {
 public:
  // Opens the window and gives the runtime's render system a GL backend. Null, with a log
  // line, when there is no display or no OpenGL 3.3.
  static std::unique_ptr<SdlPlatform> Open(Runtime& runtime, const WindowConfig& config = {});
  // Hands the render system back a null backend while the GL context still exists.
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  bool headless() const override { return false; }
  void PollEvents() override;
  void Present() override;
  double FrameInterval() const override;
  bool SaveScreenshot(const std::string& path) override;

  // One event as if it came from the window system (the loop feeds PollEvents' events here).
  void HandleEvent(const SDL_Event& event);
  GlRenderBackend& backend() { return *backend_; }
  SDL_Window* window() { return window_; }
  bool vsyncActive() const { return vsyncActive_; }
  // False when SDL fell back to its off-screen driver: pictures are drawn but nobody sees them.
  bool onScreen() const;

 private:
  SdlPlatform(Runtime& runtime, SDL_Window* window, SDL_GLContext context);
  void UpdateDrawableSize();
  void ApplySwapInterval();

  Runtime& runtime_;
  SDL_Window* window_;
  SDL_GLContext context_;
  GlRenderBackend* backend_ = nullptr;  // owned by the render system
  WindowEventRouter router_;
  int appliedVSync_ = -1;
  bool vsyncActive_ = false;
};

}  // namespace engine
