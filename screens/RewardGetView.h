#pragma once
// The unlock reward screen: a reward object reaching 100 %, claimed for a rewarded advert or
// given up; both go on to the victory screen.
#include <cstdint>

#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screens/BaseView.h"
#include "screens/UnlockProgressVisual.h"

namespace engine {
class Button;
}

namespace Korvane {

class RewardGetView : public BaseView {
 public:
  UnlockProgressVisual visual;
  engine::Ref<engine::Button> btnClaim;
  engine::Ref<engine::Button> btnGiveup;

  void DoEnter() override;
  void DoExit() override;
  void Init();
  void Uninit();
  void UpdateVehicleUnlockVisual();
  void UpdateAssembleItemUnlockVisual();
  void BtnClickClaim();
  void BtnClickGiveup();

  bool IsAnimating() const { return crSkinUnlockAnim.IsRunning(); }

  void Serialize(engine::Fields& f) override;
  void OnDestroy() override;

 private:
  engine::Routine CRSkinUnlockAnim(int startProgress, int deltaProgress, float animTime);
  void ShowButtons(bool show);
  void GoToVictory();

  bool enterView = false;
  bool isRewardedGet = false;
  engine::RoutineHandle crSkinUnlockAnim;
  engine::ListenerHandle claimClick_, giveupClick_;
};

}  // namespace Korvane
