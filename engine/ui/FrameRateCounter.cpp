/*
 * Counts frames and sums unscaled time, and writes their quotient to the Text on the same object
 * once per interval.
 */
#include "engine/ui/FrameRateCounter.h"

#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_COMPONENT(FrameRateCounter);

void FrameRateCounter::Serialize(Fields& f) { f("interval", interval); }

void FrameRateCounter::OnEnable() {
  elapsed_ = 0;
  frames_ = 0;
}

void FrameRateCounter::Update() {
  elapsed_ += Time::unscaledDeltaTime();
  ++frames_;
  // The second test prevents a division by zero when interval is 0 or less. Thirty frames in 0.5
  // seconds show 60.
  if (elapsed_ < interval || elapsed_ <= 0) return;
  if (Text* label = gameObject().GetComponent<Text>())
    label->set_text("FPS: " + std::to_string(static_cast<int>(std::lround(frames_ / elapsed_))));
  elapsed_ = 0;
  frames_ = 0;
}

}  // namespace engine
