#include "ads/KorvaneAdManager.h"

#include "core/kit/RZUtilities.h"
#include "engine/core/Log.h"
#include "play/IngameManager.h"
#include "sdk/ABTestManager.h"

namespace Korvane {

void KorvaneAdManager::RequestInterstitialAd(InterstitialAdTag placementID, int, const InterstitialReply& actionReply) {
  // No advert facade yet: nothing is shown, so the request is refused.
  RZUtilities::SafeExecute(actionReply, placementID, InterstitialAd_Result::InterstitialAd_Refuse);
}

void KorvaneAdManager::ShowBannerAd(const std::string& position) {
  IngameManager* ingame = IngameManager::Instance();
  if (!ingame) return;
  if (ingame->CurrentVirtualLevelShow() < mainland::ABTestManager::Instance()->ShowLevelNativeAdLimit()) return;
  engine::Log::Info("KorvaneAdManager.ShowBannerAd " + position);
}

void KorvaneAdManager::UpdateData(float deltaTime) {
  timeElapsed2LastInterstitialAdFinished += deltaTime;
  timeElapsed2RewardedAdFinished += deltaTime;
  timeElapsed2RewardedAdReadyCheck += deltaTime;
  if (timeElapsed2RewardedAdReadyCheck > timeIntervalRAdCheck) {
    IngameManager* ingame = IngameManager::Instance();
    GameState state = ingame ? ingame->IngameState() : GameState::Loading_MainScene;
    if (state != GameState::PlayingCrush_Normal && state != GameState::PlayingCrush_Revive)
      RZUtilities::SafeExecute(actionRewardedAdValidState, true);
    timeElapsed2RewardedAdReadyCheck = 0;
  }
}

}  // namespace Korvane
