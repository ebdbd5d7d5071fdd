#pragma once
// Plays the player's part in a headless run: taps the consent dialog's agree button, the
// first launch's Play button and a finished advert's close button when they show, through
// the touch queue a finger feeds.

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

  void Update() override;

 private:
  static engine::Button* ShownButton();
  static engine::RectTransform* ShownStartArea();

  std::optional<engine::Vector2> pressedAt_;
  int settle_ = 0;
};

}  // namespace app
