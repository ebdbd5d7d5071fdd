/*
 * Supplies the two concrete offers that FailedViewBase drives: a tank on the first screen and a
 * plane on the second. Both take their visibility and advert rules from the commercialization
 * manager at the moment of the call, and Grant spawns the helper in the run before it reports the
 * use back to that manager.
 */
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/FirstFailedView.h"
#include "screens/ScreenContext.h"
#include "screens/SecondFailedView.h"

namespace Korvane {

ENGINE_COMPONENT(FirstFailedView);
ENGINE_COMPONENT(SecondFailedView);

void FirstFailedView::Serialize(engine::Fields& f) {
  SerializeShared(f);
  f("imgTank", imgTank);
  f("btnGetTank", btnGetTank);
  f("imgGetTankAd", imgGetTankAd);
}

FailedViewBase::Offer FirstFailedView::Describe() const {
  return {"first", EventPath::add_car_show, EventPath::add_car_click, KorvaneAdManager::RewardedAdTag::giant_onemore_car_R};
}

bool FirstFailedView::OfferShown() const {
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  // With no manager the answer is false, so DoEnter takes its branch without an offer and shows
  // retry at once.
  return root && root->IsRewardTankNeedShow();
}

bool FirstFailedView::OfferNeedsAd() const {
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  return root && root->IsRewardTankNeedAd();
}

// The spawn does not depend on the manager; the use is noted when there is one. The base class
// calls GameRevive after this, so the tank is requested before the run resumes.
void FirstFailedView::Grant() {
  ScreenContext::Run().SpawnTank();
  if (KorvaneGameCommercializationManager* root = ScreenContext::Root()) root->OnUseRewardTank();
}

void SecondFailedView::Serialize(engine::Fields& f) {
  SerializeShared(f);
  f("btnAirHelp", btnAirHelp);
  f("imgAirHelpAd", imgAirHelpAd);
}

FailedViewBase::Offer SecondFailedView::Describe() const {
  return {"second", EventPath::skip_level_show, EventPath::skip_level_click,
          KorvaneAdManager::RewardedAdTag::giant_super_carcrush_R};
}

bool SecondFailedView::OfferShown() const {
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  return root && root->IsRewardPlaneNeedShow();
}

bool SecondFailedView::OfferNeedsAd() const {
  KorvaneGameCommercializationManager* root = ScreenContext::Root();
  return root && root->IsRewardPlaneNeedAd();
}

// Same order as the tank: spawn first, then count the use, with the revival left to the caller.
void SecondFailedView::Grant() {
  ScreenContext::Run().SpawnPlane();
  if (KorvaneGameCommercializationManager* root = ScreenContext::Root()) root->OnUseRewardPlane();
}

}  // namespace Korvane
