#pragma once
// Turns window events (focus, minimise, resize, close) into the runtime's application callbacks.

namespace engine {

class Runtime;

class WindowEventRouter {
 public:
  explicit WindowEventRouter(Runtime& runtime);

  // Window systems repeat focus and minimise events; the game hears each change once.
  void Focus(bool focused);
  // A minimised window pauses the game, as a phone app sent to the background does.
  void Minimized(bool minimized);
  // The drawable size in pixels; non-positive sizes (a window mid-resize) are ignored.
  void Resized(int width, int height);
  void CloseRequested();

  bool focused() const { return focused_; }
  bool paused() const { return paused_; }

 private:
  Runtime& runtime_;
  bool focused_ = true;
  bool paused_ = false;
};

}  // namespace engine
