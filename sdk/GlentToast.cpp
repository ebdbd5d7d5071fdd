/*
 * Shows a text, pops its target up and destroys the whole toast object when the time is up; with
 * either reference empty, the toast still closes.
 */
#include "sdk/GlentToast.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace Glentary {

ENGINE_COMPONENT(GlentToast);

void GlentToast::Serialize(engine::Fields& f) {
  f("AnimTarget", AnimTarget);
  f("textLab", textLab);
}

void GlentToast::Show(const std::string& text, float seconds) {
  if (auto* label = textLab.get()) label->set_text(text);
  // Started before the pop, so the 0.15 s of animation count within the given seconds.
  StartRoutine(CloseAfter(seconds));
  if (auto* target = AnimTarget.get()) {
    // Only x and y grow from 0 to 1; z keeps the scale it had.
    const float depth = target->localScale().z;
    target->set_localScale({0, 0, depth});
    engine::tween::Scale(*target, {1, 1, depth}, kPopSeconds).SetEase(engine::Ease::OutBack).SetLink(&gameObject());
  }
}

engine::Routine GlentToast::CloseAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  Close();
}

void GlentToast::Close() { engine::Destroy(&gameObject()); }

}  // namespace Glentary
