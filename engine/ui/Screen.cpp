/*
 * Gives access to the display's size, safe area and density, which live in a ScreenState service
 * of the current runtime. The state is looked up on each call, so the values follow whichever
 * runtime is current. Only a change of size updates the canvases.
 */
#include "engine/ui/Screen.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
ScreenState& State() { return Runtime::Current().Service<ScreenState>(); }
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("Screen.SetResolution ignored a size of " + std::to_string(width) + "x" +
                 std::to_string(height));
    return;
  }
  ScreenState& s = State();
  s.width = width;
  s.height = height;
  // Comes after both sizes are stored, so the canvases see the new ones.
  Canvas::ForceUpdateCanvases();
}

Rect Screen::safeArea() {
  const ScreenState& s = State();
  if (s.safeArea) return *s.safeArea;
  return Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::SetSafeArea(std::optional<Rect> area) { State().safeArea = area; }

float Screen::dpi() { return State().dpi; }
// NaN fails the comparison too and is stored as 0, meaning unknown.
void Screen::SetDpi(float dpi) { State().dpi = dpi > 0 ? dpi : 0; }

}  // namespace engine
