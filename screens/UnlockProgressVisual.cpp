/*
 * Draws unlock progress as a bar, a percent text and a picture, which is either a pair of vehicle
 * sprites or a live preview of an item model. SetProgress writes one percent to the widgets, and
 * CountUp drives it through a tween. ShowVehicle and ShowItem switch between the two kinds of
 * picture. The block owns the model behind the preview and destroys it in DropItem.
 */
#include "screens/UnlockProgressVisual.h"

#include <optional>
#include <string>

#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "screens/ScreenContext.h"

namespace Korvane {

void UnlockProgressVisual::Serialize(engine::Fields& f) {
  f("imgUnlockProgressVehicle", imgUnlockProgressVehicle);
  f("imgUnlockProgressVehicleBG", imgUnlockProgressVehicleBG);
  f("imgUnlockProgressBarFill", imgUnlockProgressBarFill);
  f("txtUnlockProgressBar", txtUnlockProgressBar);
  f("rawImgUnlockProgressVehicle", rawImgUnlockProgressVehicle);
}

void UnlockProgressVisual::SetProgress(int percent) {
  const float share = static_cast<float>(percent) / 100.0f;
  // The background covers the part still to be earned: 30 percent leaves it at 0.7 while the bar
  // stands at 0.3.
  if (engine::Image* bg = imgUnlockProgressVehicleBG.get()) bg->set_fillAmount(1.0f - share);
  if (engine::Slider* bar = imgUnlockProgressBarFill.get()) bar->set_value(share);
  if (engine::Text* text = txtUnlockProgressBar.get()) text->set_text(std::to_string(percent) + "%");
}

// Stops an older count first, so two tweens do not write to the same widgets, and shows the start
// value without waiting for the tween. Start 20 with delta 15 ends at 35. The tween captures this,
// so the block must stay alive and in place while it runs.
void UnlockProgressVisual::CountUp(int start, int delta, float seconds) {
  StopCount();
  SetProgress(start);
  count_ = engine::tween::Int(start, start + delta, seconds, [this](int p) { SetProgress(p); });
}

void UnlockProgressVisual::StopCount() {
  if (count_.IsAlive()) count_.Kill();
  count_ = {};
}

void UnlockProgressVisual::EnableImages(bool on) {
  if (engine::Image* icon = imgUnlockProgressVehicle.get()) icon->set_enabled(on);
  if (engine::Image* bg = imgUnlockProgressVehicleBG.get()) bg->set_enabled(on);
}

void UnlockProgressVisual::HidePictures() {
  EnableImages(false);
  if (engine::RawImage* raw = rawImgUnlockProgressVehicle.get()) raw->gameObject().SetActive(false);
}

void UnlockProgressVisual::ShowVehicle(std::int32_t vehicleID) {
  EnableImages(true);
  if (engine::RawImage* raw = rawImgUnlockProgressVehicle.get()) raw->gameObject().SetActive(false);
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  // Without a manager the images are on but keep their earlier sprites.
  if (!root) return;
  std::optional<engine::Sprite> icon, background;
  root->GetVehicleImages(vehicleID, icon, background);
  if (engine::Image* image = imgUnlockProgressVehicle.get()) image->sprite = icon;
  if (engine::Image* image = imgUnlockProgressVehicleBG.get()) image->sprite = background;
}

void UnlockProgressVisual::ShowItem(std::int32_t itemID) {
  EnableImages(false);
  // Must come before the new model is shown, because it also turns the preview off and destroys
  // the model held so far.
  DropItem();
  engine::RawImage* raw = rawImgUnlockProgressVehicle.get();
  if (raw) raw->gameObject().SetActive(true);
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  engine::GameObject* model = nullptr;
  if (root) root->GetAssembleGameObject(itemID, model);
  unlockShowItem = model;
  const engine::Texture* texture = ScreenContext::Run().ShowPreview(model);
  if (raw) raw->texture = texture;
}

// Clearing the reference afterwards makes a repeated call harmless to the model: it finds nothing
// left to destroy.
void UnlockProgressVisual::DropItem() {
  ScreenContext::Run().HidePreview();
  if (engine::GameObject* model = unlockShowItem.get()) engine::Destroy(model);
  unlockShowItem = nullptr;
}

}  // namespace Korvane
