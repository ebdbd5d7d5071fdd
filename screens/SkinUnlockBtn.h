/*
 * Holds the button's scene references beside the state of one advert round: readiness, whether the
 * reward came, and the two listener registrations.
 */
#pragma once
// A button that unlocks the vehicle the current level works towards, for a rewarded advert.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Korvane {

class SkinUnlockBtn : public engine::Component {
 public:
  engine::Ref<engine::Button> btnRoot;
  engine::Ref<engine::GameObject> goAd;
  engine::Ref<engine::GameObject> goLoading;
  engine::Ref<engine::GameObject> goUnlock;

  void OnShow();
  void OnHide();
  void UpdateButtonState();
  bool IsRewardedAdReady() const { return isRewardedAdReady; }
  void HandleRewardedAdState(bool inIsReady);
  void BtnClickSkinUnlock();
  void BtnClickSkinUnlock_Ad();

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool isRewardedAdReady = false;
  // Set when the reward is granted and cleared by OnShow.
  bool isRewardedGet = false;
  // Kept, like click_, so that OnDisable can remove the very listener that OnEnable added.
  int readyHandle_ = 0;
  engine::ListenerHandle click_;
};

}  // namespace Korvane
