/*
 * Implements the facade operations that go straight to the Velmo singleton's Ads and Usage bridges
 * and not through an advert kind.
 */
#include "sdk/WFAdManager.h"

#include "sdk/Velmo.h"

namespace Velmo {

// The local static is built on the first call, and the language makes that construction
// thread-safe.
WFAdManager& WFAdManager::Instance() {
  static WFAdManager instance;  // holds no state
  return instance;
}

void WFAdManager::onNativeAdViewShown(const std::string& uniqueId) { Velmo::Instance().Ads().onNativeAdViewShown(uniqueId); }
void WFAdManager::onNativeAdViewHidden(const std::string& uniqueId) {
  Velmo::Instance().Ads().onNativeAdViewHidden(uniqueId);
}
bool WFAdManager::hasCache(int adSlot) { return Velmo::Instance().Ads().HasCache(adSlot); }
// An empty optional is passed on as it is, not turned into an empty list.
int WFAdManager::getHighestEcpmMaterialSpace(const std::optional<std::vector<int>>& candidateTu) {
  return Velmo::Instance().Ads().getHighestEcpmMaterialSpace(candidateTu);
}
double WFAdManager::getEcpmWithTu(int adSlot) { return Velmo::Instance().Ads().getEcpmWithTu(adSlot); }
bool WFAdManager::allowRequestMaterial(int adSlot) { return Velmo::Instance().Ads().allowRequestMaterial(adSlot); }

void WFAdManager::recordADShouldShow(int adSlot) {
  Velmo::Instance().Usage().recordADShouldShow(adSlot, Dictionary{{"sdk_id", std::int32_t{1}}}, "eventId");
}

}  // namespace Velmo
