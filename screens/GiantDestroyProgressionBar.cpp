/*
 * Shows two level numbers and a slider that follows the giant's destruction. OnShow fills
 * everything once and then subscribes to block removal; each notice reads the share again from the
 * play logic instead of adding up changes, so a missed notice cannot leave a lasting error.
 */
#include "screens/GiantDestroyProgressionBar.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "play/GamePlayLogic.h"
#include "play/IngameManager.h"
#include "screens/ViewReferences.h"

namespace Korvane {

ENGINE_COMPONENT(GiantDestroyProgressionBar);

namespace {
// Without play logic the bar reads as empty.
float DestroyedShare() {
  GamePlayLogic* logic = GamePlayLogic::Instance();
  return logic ? logic->GetGiantLoseHPRatio() : 0.0f;
}
}  // namespace

void GiantDestroyProgressionBar::Serialize(engine::Fields& f) {
  f("CurrentLevel", CurrentLevel);
  f("NextLevel", NextLevel);
  f("SliderGiantDestroyProgression", SliderGiantDestroyProgression);
}

void GiantDestroyProgressionBar::Awake() {
  ViewReferences check("GiantDestroyProgressionBar");
  check.Require("CurrentLevel", static_cast<bool>(CurrentLevel));
  check.Require("NextLevel", static_cast<bool>(NextLevel));
  check.Require("SliderGiantDestroyProgression", static_cast<bool>(SliderGiantDestroyProgression));
}

void GiantDestroyProgressionBar::OnShow() {
  IngameManager* ingame = IngameManager::Instance();
  const int shown = ingame ? ingame->CurrentVirtualLevelShow() : 1;
  if (CurrentLevel) CurrentLevel->set_text(std::to_string(shown));
  if (NextLevel) NextLevel->set_text(std::to_string(shown + 1));
  // Drawn before subscribing, since the subscription reports only later removals.
  OnGiantHPChange();
  subscription_.Subscribe([this] { OnGiantHPChange(); });
}

void GiantDestroyProgressionBar::OnHide() {
  subscription_.Unsubscribe();
  // One last read, so the slider is left at the share reached when the listening stopped.
  OnGiantHPChange();
}

void GiantDestroyProgressionBar::OnGiantHPChange() {
  if (SliderGiantDestroyProgression) SliderGiantDestroyProgression->set_value(DestroyedShare());
}

}  // namespace Korvane
