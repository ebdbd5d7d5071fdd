#pragma once
// Plays the player's part in a headless run: taps the consent dialog's agree button, the
// first launch's Play button, a finished advert's close button and each settlement screen's
// way on when they show, through the touch queue a finger feeds; after the start press it
// steers the car with one short sideways drag, so the first level's car meets the giant
// instead of passing its legs.

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class RectTransform;
}

namespace app {

class HeadlessDriver : public engine::Component {
 public:
  // The finger the driver uses; the mouse is finger 0 on desktop.
  static constexpr int kFinger = 9;
  // Frames to leave between taps, so one press is handled before the next is looked for.
  static constexpr int kSettleFrames = 10;
  // The steering drag: frames after the start press, its length in frames, pixels per frame.
  static constexpr int kSteerAfter = 200;
  static constexpr int kSteerFrames = 10;
  static constexpr float kSteerPixels = 2;

  void Update() override;

  // What a player would press now: a dialog's or screen's button, else (null) nothing.
  static engine::Button* ShownButton();
  // The home screen's start area while it takes a press, else null.
  static engine::RectTransform* ShownStartArea();

 private:
  static engine::Button* SettlementButton();

  // One step of the steering drag; false when none is under way.
  bool SteerStep();

  std::optional<engine::Vector2> pressedAt_;
  int settle_ = 0;
  bool startPressed_ = false;
  int steerFrame_ = -1;  // frames since the start press, -1 before it and after the drag
  engine::Vector2 steerAt_;
};

}  // namespace app
