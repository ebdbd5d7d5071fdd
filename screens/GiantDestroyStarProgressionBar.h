#pragma once
// The playing screen's star bar: the share of weak-point blocks removed, with the three star
// backgrounds shown while each star is not yet earned.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "screens/GiantProgressSubscription.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace Korvane {

class GiantDestroyStarProgressionBar : public engine::Component {
 public:
  engine::Ref<engine::Text> CurrentLevel;
  engine::Ref<engine::Slider> SliderGiantDestroyStarProgression;
  engine::Ref<engine::GameObject> goStar1BG;
  engine::Ref<engine::GameObject> goStar2BG;
  engine::Ref<engine::GameObject> goStar3BG;

  void OnShow();
  void OnHide();
  void OnGiantHPChange();
  void UpdateStarProgressionVisual();

  void Serialize(engine::Fields& f) override;
  void Awake() override;

 private:
  GiantProgressSubscription subscription_;
};

}  // namespace Korvane
