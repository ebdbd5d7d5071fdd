#pragma once
// The host the game runs in: a desktop window, or nothing at all in headless runs.

#include <string>

namespace engine {

class Platform {
 public:
  virtual ~Platform() = default;
  virtual bool headless() const = 0;
  // Window and input events, before each frame.
  virtual void PollEvents() = 0;
  // Shows the frame just rendered.
  virtual void Present() = 0;
  // Seconds one frame should last under the current frame settings (0: the swap paces it).
  virtual double FrameInterval() const = 0;
  // Writes the frame just rendered (before Present) as a PNG; false, logged, when it can't.
  virtual bool SaveScreenshot(const std::string& path) = 0;
};

}  // namespace engine
