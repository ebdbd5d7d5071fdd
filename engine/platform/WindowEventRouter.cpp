/*
 * Passes window changes to the runtime, using two remembered flags to drop repeated focus and
 * minimise events; sizes and close requests are not remembered.
 */
#include "engine/platform/WindowEventRouter.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

WindowEventRouter::WindowEventRouter(Runtime& runtime) : runtime_(runtime) {}

void WindowEventRouter::Focus(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  runtime_.SendApplicationFocus(focused);
}

void WindowEventRouter::Minimized(bool minimized) {
  if (minimized == paused_) return;
  // Stored before the callback, so paused() already gives the new state while the game handles it.
  paused_ = minimized;
  runtime_.SendApplicationPause(minimized);
}

void WindowEventRouter::Resized(int width, int height) {
  if (width <= 0 || height <= 0) return;
  runtime_.Service<RenderSystem>().SetScreenSize(width, height);
}

// Only raises a flag; nothing is torn down here.
void WindowEventRouter::CloseRequested() { runtime_.application().quitRequested = true; }

}  // namespace engine
