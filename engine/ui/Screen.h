#pragma once
// The display the game draws to: size in pixels and the device's safe area.
// The window backend sets them from the real window; tests set them directly.

#include <optional>

#include "engine/core/RuntimeService.h"
#include "engine/ui/Rect.h"

namespace engine {

class Screen {
 public:
  // A phone-shaped portrait screen until a backend or a test says otherwise.
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;

  static int width();
  static int height();
  // Resizes the screen and lays out every canvas again at once.
  static void SetResolution(int width, int height);

  // Pixels, origin at the bottom left. The whole screen unless a safe area was set; a
  // device may report NaN while it is not known yet, so callers check.
  static Rect safeArea();
  static void SetSafeArea(std::optional<Rect> area);
  // Dots per inch of the display; 0 while unknown.
  static float dpi();
  static void SetDpi(float dpi);
};

// Per-runtime storage behind Screen.
struct ScreenState : RuntimeService {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  std::optional<Rect> safeArea;
  float dpi = 0;
};

}  // namespace engine
