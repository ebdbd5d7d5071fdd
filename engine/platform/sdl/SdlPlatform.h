#pragma once
// The desktop window: SDL2 video with an OpenGL 3.3 core context, window events into the
// runtime, the mouse as the finger, typed text, the font's real glyph metrics for the UI,
// frame pacing by target frame rate or vertical sync, and screenshots.

#include <memory>
#include <string>

#include "engine/platform/MouseFinger.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WindowEventRouter.h"

// SDL stays private to the window build: its types are only named here.
struct SDL_Window;
union SDL_Event;

namespace engine {

class GlRenderBackend;
class Runtime;
class TtfFontCache;

struct WindowConfig {
  std::string title = "Giants";
  int width = 540;  // portrait, phone-shaped
  int height = 960;
  bool hidden = false;  // tests draw without showing a window
};

class SdlPlatform : public Platform {
 public:
  // Opens the window, gives the runtime's render system a GL backend and the UI the real
  // font metrics. Null, with a log line, when there is no display or no OpenGL 3.3.
  static std::unique_ptr<SdlPlatform> Open(Runtime& runtime, const WindowConfig& config = {});
  // Hands the render system back a null backend while the GL context still exists, and the
  // UI its headless metrics.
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
  SdlPlatform(Runtime& runtime, SDL_Window* window, void* context);
  void UpdateDrawableSize();
  void ApplySwapInterval();
  // Cursor lock and visibility as the game last set them.
  void ApplyCursor();

  Runtime& runtime_;
  SDL_Window* window_;
  void* context_;  // the SDL_GLContext
  GlRenderBackend* backend_ = nullptr;  // owned by the render system
  WindowEventRouter router_;
  MouseFinger mouse_;
  std::shared_ptr<TtfFontCache> fonts_;
  int appliedVSync_ = -1;
  bool appliedLock_ = false, appliedConfine_ = false, appliedShow_ = true;
  bool vsyncActive_ = false;
};

}  // namespace engine
