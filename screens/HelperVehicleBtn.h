#pragma once
// The home screen's helper-vehicle buttons: the tank joins the coming run as one more car, the
// plane replaces the cars. The first use is free, later ones need a rewarded advert; a loaded
// level takes each helper at most once.
#include "ads/KorvaneAdManager.h"
#include "screens/HomeButton.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Korvane {

class HelperVehicleBtn : public HomeButton {
 public:
  // btnRoot (the home button's root) is the button itself.
  engine::Ref<engine::GameObject> goAd;
  engine::Ref<engine::GameObject> goLoading;

  void OnShow() override;
  void OnHide() override;
  void Init() override;
  void Uninit() override;
  // Also keeps the button away on the home screen of a level that already took the helper.
  void UpdateButtonState() override;
  engine::Button* button() const;
  bool IsRewardedAdReady() const { return isRewardedAdReady; }
  void HandleRewardedAdState(bool inIsReady);
  // Whether the home screen shows this button now.
  virtual bool NeedShow() const = 0;
  bool GrantedForThisLevel() const;
  int redraws() const { return redraws_; }

  void Serialize(engine::Fields& f) override;
  void OnDestroy() override { Uninit(); }

 protected:
  struct Member {
    KorvaneAdManager::RewardedAdTag tag;
    const char* clickEvent;
    const char* successEvent;
  };
  virtual Member Describe() const = 0;
  virtual bool NeedAd() const = 0;
  virtual void Grant() = 0;  // the helper and its saved use

  void Click();
  void Free();
  void Ad();

 private:
  void Record(const char* event, int type) const;
  void SetRootShown(bool shown);
  void GiveOnce();

  bool isRewardedAdReady = false;
  bool isRewardedGet = false;
  bool bound_ = false;
  int readyHandle_ = 0;
  engine::ListenerHandle click_;
  engine::Ref<engine::Object> grantedRun_;  // the level run that took this helper
  int redraws_ = 0;
};

class MainViewTankBtn : public HelperVehicleBtn {
 public:
  void BtnClickGetTank() { Click(); }
  void BtnClickGetTank_Free() { Free(); }
  void BtnClickGetTank_Ad() { Ad(); }
  bool NeedShow() const override;

 protected:
  Member Describe() const override;
  bool NeedAd() const override;
  void Grant() override;
};

class MainViewPlaneBtn : public HelperVehicleBtn {
 public:
  void BtnClickGetPlane() { Click(); }
  void BtnClickGetPlane_Free() { Free(); }
  void BtnClickGetPlane_Ad() { Ad(); }
  bool NeedShow() const override;

 protected:
  Member Describe() const override;
  bool NeedAd() const override;
  void Grant() override;
};

}  // namespace Korvane
