#pragma once
// The unlock-progress block that the victory and unlock reward screens share: the reward
// object's picture (vehicle sprites or a previewed add-on model), its bar and its percent.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Fields;
class GameObject;
class Image;
class RawImage;
class Slider;
class Text;
}  // namespace engine

namespace Korvane {

class UnlockProgressVisual {
 public:
  engine::Ref<engine::Image> imgUnlockProgressVehicle;
  engine::Ref<engine::Image> imgUnlockProgressVehicleBG;  // drawn with a fill amount
  engine::Ref<engine::Slider> imgUnlockProgressBarFill;
  engine::Ref<engine::Text> txtUnlockProgressBar;
  engine::Ref<engine::RawImage> rawImgUnlockProgressVehicle;

  // The scene fields, flat in the owner's list.
  void Serialize(engine::Fields& f);

  // fill = 1 − p/100, bar = p/100, text "p%".
  void SetProgress(int percent);
  // Counts from start to start + delta over `seconds`, showing each step.
  void CountUp(int start, int delta, float seconds);
  void StopCount();

  void HidePictures();
  // Both images on with the vehicle's icon and its background, the preview off.
  void ShowVehicle(std::int32_t vehicleID);
  // Both images off, the preview on with a fresh model of the item (none when unknown).
  void ShowItem(std::int32_t itemID);
  // Preview camera off and the item's model gone.
  void DropItem();
  engine::GameObject* item() const { return unlockShowItem.get(); }

 private:
  void EnableImages(bool on);

  engine::Ref<engine::GameObject> unlockShowItem;
  engine::Tween count_;
};

}  // namespace Korvane
