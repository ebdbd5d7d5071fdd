#pragma once
// The playing screen's plain bar: the share of the giant's target blocks removed, with the
// current and the next level number.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "screens/GiantProgressSubscription.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace Korvane {

class GiantDestroyProgressionBar : public engine::Component {
 public:
  engine::Ref<engine::Text> CurrentLevel;
  engine::Ref<engine::Text> NextLevel;
  engine::Ref<engine::Slider> SliderGiantDestroyProgression;

  void OnShow();
  void OnHide();
  void OnGiantHPChange();

  void Serialize(engine::Fields& f) override;
  void Awake() override;

 private:
  GiantProgressSubscription subscription_;
};

}  // namespace Korvane
