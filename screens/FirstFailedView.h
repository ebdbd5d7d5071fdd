#pragma once
// The failure screen of a first loss: a helper tank joins the run as one more car.
#include "screens/FailedViewBase.h"

namespace Korvane {

class FirstFailedView : public FailedViewBase {
 public:
  engine::Ref<engine::GameObject> imgTank;
  engine::Ref<engine::Button> btnGetTank;
  engine::Ref<engine::GameObject> imgGetTankAd;

  void BtnClickGetTank() { OfferClick(); }
  void BtnClickGetTank_Ad() { OfferAd(); }
  void BtnClickGetTank_Free() { OfferFree(); }

  void Serialize(engine::Fields& f) override;

 protected:
  Offer Describe() const override;
  bool OfferShown() const override;
  bool OfferNeedsAd() const override;
  void Grant() override;
  engine::Button* OfferButton() const override { return btnGetTank.get(); }
  engine::GameObject* OfferAdBadge() const override { return imgGetTankAd.get(); }
  engine::GameObject* OfferPicture() const override { return imgTank.get(); }
};

}  // namespace Korvane
