/*
 * Fills the unlock-progress block in one of two ways. When the save names an object the unlock
 * screen has shown, that object stands at 100; otherwise the level's progress toward the next one
 * is asked from the root and counted up over a second. OnShow chooses between assemble items and
 * vehicles by config, and OnHide and OnDestroy stop the count, which the visual runs itself.
 */
#include "screens/VictoryViewSkinUnlockGroup.h"

#include "data/GameConfigManager.h"
#include "data/GameDataSerializationManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "screens/ScreenContext.h"

namespace Korvane {

ENGINE_COMPONENT(VictoryViewSkinUnlockGroup);

void VictoryViewSkinUnlockGroup::Serialize(engine::Fields& f) {
  f("goRoot", goRoot);
  visual.Serialize(f);
}

void VictoryViewSkinUnlockGroup::OnShow() {
  if (engine::GameObject* root = goRoot.get()) root->SetActive(true);
  GameConfigManager* config = ScreenContext::Config();
  if (config && config->EnablePlayerAssemble())
    UpdateAssembleItemUnlockVisual();
  else
    UpdateVehicleUnlockVisual();
}

void VictoryViewSkinUnlockGroup::OnHide() {
  visual.DropItem();
  StopRoutine(crSkinUnlockAnim);
  visual.StopCount();
  if (engine::GameObject* root = goRoot.get()) root->SetActive(false);
}

void VictoryViewSkinUnlockGroup::OnDestroy() {
  visual.StopCount();
  visual.DropItem();
}

namespace {

std::int32_t ShownUnlockID() {
  GameDataSerializationManager* save = ScreenContext::Save();
  return save ? save->UnlockIDShowedInRewardGetView() : -1;
}

}  // namespace

void VictoryViewSkinUnlockGroup::UpdateAssembleItemUnlockVisual() {
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  const std::int32_t shown = ShownUnlockID();
  if (shown == -1) {
    if (!root) return;
    UnlockProgress progress = root->GetLevelUnlockAssembleItemInfos(ScreenContext::Run().CurrentLevel());
    // The block's root object is already switched on by now; with no next object (-1) the visual
    // is left untouched.
    if (progress.ID == -1) return;
    visual.ShowItem(progress.ID);
    StartAnim(progress.progressStart, progress.progressDelta);
    return;
  }
  visual.ShowItem(shown);
  visual.SetProgress(100);
}

void VictoryViewSkinUnlockGroup::UpdateVehicleUnlockVisual() {
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  const std::int32_t shown = ShownUnlockID();
  if (shown == -1) {
    if (!root) return;
    UnlockProgress progress = root->GetLevelUnlockVehicleInfos(ScreenContext::Run().CurrentLevel());
    if (progress.ID == -1) return;
    visual.ShowVehicle(progress.ID);
    StartAnim(progress.progressStart, progress.progressDelta);
    return;
  }
  // The unlock screen's vehicle itself, never the sprites an earlier count left behind.
  visual.ShowVehicle(shown);
  visual.SetProgress(100);
}

void VictoryViewSkinUnlockGroup::StartAnim(int start, int delta) {
  // A routine still running is stopped first, so the handle follows only the latest animation.
  StopRoutine(crSkinUnlockAnim);
  crSkinUnlockAnim = StartRoutine(CRSkinUnlockAnim(start, delta, 1.0f));
}

engine::Routine VictoryViewSkinUnlockGroup::CRSkinUnlockAnim(int startProgress, int deltaProgress, float animTime) {
  visual.CountUp(startProgress, deltaProgress, animTime);
  // The routine itself only waits: it marks how long the count lasts, so that IsAnimating stays
  // true for that time.
  co_await engine::WaitForSecondsRealtime{animTime};
}

}  // namespace Korvane
