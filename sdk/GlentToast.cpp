#include "sdk/GlentToast.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Easing.h"
#include "engine/ui/Text.h"

namespace Glentary {

ENGINE_COMPONENT(GlentToast);

void GlentToast::Serialize(engine::Fields& f) {
  f("AnimTarget", AnimTarget);
  f("textLab", textLab);
}

void GlentToast::Show(const std::string& text, float seconds) {
  if (auto* label = textLab.get()) label->set_text(text);
  StartRoutine(CloseAfter(seconds));
  if (auto* target = AnimTarget.get()) {
    const engine::Vector3 s = target->localScale();
    target->set_localScale({0, 0, s.z});
    popElapsed_ = 0;
  }
}

void GlentToast::Update() {
  if (popElapsed_ < 0) return;
  popElapsed_ += engine::Time::deltaTime();
  const float t = popElapsed_ >= kPopSeconds ? 1.0f : popElapsed_ / kPopSeconds;
  const float scale = engine::Easing::OutBack(t);
  if (auto* target = AnimTarget.get()) target->set_localScale({scale, scale, target->localScale().z});
  if (t >= 1.0f) popElapsed_ = -1;
}

engine::Routine GlentToast::CloseAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  Close();
}

void GlentToast::Close() { engine::Destroy(&gameObject()); }

}  // namespace Glentary
