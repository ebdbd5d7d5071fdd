/*
 * Keeps a slider and three star backgrounds in step with the star score while the bar is shown.
 * OnShow, OnHide and each block-removal notice go through the same redraw, which reads the share
 * afresh, so the slider and the stars always come from one value.
 */
#include "screens/GiantDestroyStarProgressionBar.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "play/GamePlayLogic.h"
#include "play/IngameManager.h"
#include "screens/ScreenServices.h"
#include "screens/ViewReferences.h"

namespace Korvane {

ENGINE_COMPONENT(GiantDestroyStarProgressionBar);

void GiantDestroyStarProgressionBar::Serialize(engine::Fields& f) {
  f("CurrentLevel", CurrentLevel);
  f("SliderGiantDestroyStarProgression", SliderGiantDestroyStarProgression);
  f("goStar1BG", goStar1BG);
  f("goStar2BG", goStar2BG);
  f("goStar3BG", goStar3BG);
}

void GiantDestroyStarProgressionBar::Awake() {
  ViewReferences check("GiantDestroyStarProgressionBar");
  check.Require("CurrentLevel", static_cast<bool>(CurrentLevel));
  check.Require("SliderGiantDestroyStarProgression", static_cast<bool>(SliderGiantDestroyStarProgression));
  check.Require("goStar1BG", static_cast<bool>(goStar1BG));
  check.Require("goStar2BG", static_cast<bool>(goStar2BG));
  check.Require("goStar3BG", static_cast<bool>(goStar3BG));
}

void GiantDestroyStarProgressionBar::OnShow() {
  IngameManager* ingame = IngameManager::Instance();
  if (CurrentLevel) CurrentLevel->set_text(std::to_string(ingame ? ingame->CurrentVirtualLevelShow() : 1));
  UpdateStarProgressionVisual();
  // Subscribing does nothing when the level has no giant yet, so the redraw above is what
  // guarantees a first picture.
  subscription_.Subscribe([this] { OnGiantHPChange(); });
}

void GiantDestroyStarProgressionBar::OnHide() {
  subscription_.Unsubscribe();
  UpdateStarProgressionVisual();
}

void GiantDestroyStarProgressionBar::OnGiantHPChange() { UpdateStarProgressionVisual(); }

void GiantDestroyStarProgressionBar::UpdateStarProgressionVisual() {
  GamePlayLogic* logic = GamePlayLogic::Instance();
  const float share = logic ? logic->GetStarScoreProgression() : 0.0f;
  KorvaneGameCommercializationManager* root = screens::Root();
  // Without a root no star counts as earned, so all three backgrounds stay visible.
  const int stars = root ? static_cast<int>(root->GetStarScore(share)) : 0;
  if (SliderGiantDestroyStarProgression) SliderGiantDestroyStarProgression->set_value(share);
  engine::GameObject* backgrounds[] = {goStar1BG.get(), goStar2BG.get(), goStar3BG.get()};
  // A background hides once its star is earned: with 2 stars the tests 2 < 1 and 2 < 2 fail and
  // hide the first two, while 2 < 3 keeps the third shown.
  for (int i = 0; i < 3; ++i)
    if (backgrounds[i]) backgrounds[i]->SetActive(stars < i + 1);
}

}  // namespace Korvane
