#pragma once
// A text label that steps through its texts while the canvas group above it is visible.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace Korvane {

class DynamicText : public engine::Component {
 public:
  static constexpr float MinDuration = 0.1f;

  std::vector<std::string> texts;
  float duration = 1;  // seconds per text
  float maxDeltaTime = 0.2f;
  float offset = 0;
  float time = 0;
  engine::Ref<engine::Text> textComponent;
  engine::Ref<engine::CanvasGroup> canvasGroup;

  // The text for the accumulated time; empty when there are no texts.
  std::string CurrentText() const;

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Update() override;

 private:
  void Show();
};

}  // namespace Korvane
