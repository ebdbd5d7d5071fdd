#pragma once
// The victory screen's unlock-progress block: the next reward object and how far this level
// brought it, or the object the unlock reward screen just showed, at 100 %.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screens/UnlockProgressVisual.h"

namespace Korvane {

class VictoryViewSkinUnlockGroup : public engine::Component {
 public:
  engine::Ref<engine::GameObject> goRoot;
  UnlockProgressVisual visual;

  void OnShow();
  void OnHide();
  void EnableSkinUnlockBtn(bool) {}
  void UpdateAssembleItemUnlockVisual();
  void UpdateVehicleUnlockVisual();
  bool IsAnimating() const { return crSkinUnlockAnim.IsRunning(); }

  void Serialize(engine::Fields& f) override;
  void OnDestroy() override;

 private:
  engine::Routine CRSkinUnlockAnim(int startProgress, int deltaProgress, float animTime);
  void StartAnim(int start, int delta);

  engine::RoutineHandle crSkinUnlockAnim;
};

}  // namespace Korvane
