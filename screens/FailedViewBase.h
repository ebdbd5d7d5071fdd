#pragma once
// What the two failure screens share: the title, one revival offer (free the first time, a
// rewarded advert after), the delayed retry and their records. Each screen names its offer.
#include "ads/KorvaneAdManager.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "screens/BaseView.h"
#include "sdk/KorvaneUsageManager.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Korvane {

class FailedViewBase : public BaseView {
 public:
  static constexpr float kRetryRevealSeconds = 2.0f;  // game time

  engine::Ref<engine::GameObject> goFailedText;
  engine::Ref<engine::Button> btnRetry;
  engine::Ref<engine::Image> imgRetryBG;
  engine::Ref<engine::Text> txtAd;

  void DoEnter() override;
  void DoExit() override;
  void Init();
  void Uninit();
  void BtnClickRetry();

  bool IsRetryRevealPending() const { return tweenBtnRetry.IsAlive(); }

  void Awake() override;

 protected:
  struct Offer {
    const char* type;  // "first" or "second" in the records
    EventPath showPath, clickPath;
    KorvaneAdManager::RewardedAdTag tag;
  };
  virtual Offer Describe() const = 0;
  virtual bool OfferShown() const = 0;
  virtual bool OfferNeedsAd() const = 0;
  // The helper joins the run and its use is saved.
  virtual void Grant() = 0;
  virtual engine::Button* OfferButton() const = 0;
  virtual engine::GameObject* OfferAdBadge() const = 0;
  virtual engine::GameObject* OfferPicture() const { return nullptr; }

  void SerializeShared(engine::Fields& f);
  void OfferClick();
  void OfferFree();
  void OfferAd();

 private:
  void Record(const char* event) const;
  void UsageRecord(EventPath path) const;
  void ShowButtons(bool show);

  bool isRewardedGet = false;
  engine::Tween tweenBtnRetry;
  engine::Vector3 mInitAdTxtPos{};
  engine::ListenerHandle offerClick_, retryClick_;
};

}  // namespace Korvane
