/*
 * Cycles a label through its texts on unscaled time, so it keeps stepping when game time is scaled
 * or stopped. Update advances the clock at group alpha 0.5 or more, holds it below that, and
 * rewinds it at 0 or without a group.
 */
#include "core/kit/DynamicText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Korvane {

ENGINE_COMPONENT(DynamicText);

void DynamicText::Serialize(engine::Fields& f) {
  f("texts", texts);
  f("duration", duration);
  f("maxDeltaTime", maxDeltaTime);
  f("offset", offset);
}

void DynamicText::Awake() {
  duration = std::max(duration, MinDuration);
  canvasGroup = GetComponentInParent<engine::CanvasGroup>();
  textComponent = GetComponent<engine::Text>();
  Show();
}

void DynamicText::Update() {
  if (canvasGroup && canvasGroup->alpha() >= 0.5f) {
    // The cap keeps one long frame from skipping several texts.
    time += std::min(engine::Time::unscaledDeltaTime(), maxDeltaTime);
    Show();
  } else if (!canvasGroup || canvasGroup->alpha() == 0) {
    time = 0;
  }
}

std::string DynamicText::CurrentText() const {
  if (texts.empty()) return {};
  // With 3 texts, duration 1, offset 0 and time 4.5, k is 4 and the index 1. Until offset has
  // passed, the first text stays.
  double k = std::floor(std::max(time - offset, 0.0f) / std::max(duration, MinDuration));
  auto index = static_cast<size_t>(std::fmod(k, static_cast<double>(texts.size())));
  return texts[index];
}

void DynamicText::Show() {
  if (texts.empty() || !textComponent) return;
  textComponent->set_text(CurrentText());
}

}  // namespace Korvane
