#pragma once
// The failure screen of a later loss on the same level: the air help replaces the cars.
#include "screens/FailedViewBase.h"

namespace Korvane {

class SecondFailedView : public FailedViewBase {
 public:
  engine::Ref<engine::Button> btnAirHelp;
  engine::Ref<engine::GameObject> imgAirHelpAd;

  void BtnClickAirHelp() { OfferClick(); }
  void BtnClickAirHelp_Ad() { OfferAd(); }
  void BtnClickAirHelp_Free() { OfferFree(); }

  void Serialize(engine::Fields& f) override;

 protected:
  Offer Describe() const override;
  bool OfferShown() const override;
  bool OfferNeedsAd() const override;
  void Grant() override;
  engine::Button* OfferButton() const override { return btnAirHelp.get(); }
  engine::GameObject* OfferAdBadge() const override { return imgAirHelpAd.get(); }
};

}  // namespace Korvane
