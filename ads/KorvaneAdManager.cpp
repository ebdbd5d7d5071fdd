/*
 * Translates placement tags into position texts for JNAdManager and turns its plain callbacks back
 * into typed replies that carry the tag. The bottom native advert goes the same way once the level
 * limit is reached. UpdateData, driven by frame time, advances the timers and raises the
 * reward-button refresh.
 */
#include "ads/KorvaneAdManager.h"

#include "ads/JNAdManager.h"
#include "core/kit/RZUtilities.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "play/IngameManager.h"
#include "sdk/ABTestManager.h"

namespace Korvane {

// The level argument is ignored. Refuse stands for every false from JNAdManager: the frequency
// gate, a show already in flight, or a failed show.
void KorvaneAdManager::RequestInterstitialAd(InterstitialAdTag placementID, int, const InterstitialReply& actionReply) {
  const std::string text = GetInterstitialAd_PlacementID(placementID);
  JNAdManager::Instance()->ShowInterstitialAD(text, [placementID, actionReply](bool shown) {
    RZUtilities::SafeExecute(actionReply, placementID,
                             shown ? InterstitialAd_Result::InterstitialAd_Close : InterstitialAd_Result::InterstitialAd_Refuse);
  });
}

void KorvaneAdManager::RequestRewardedAd(RewardedAdTag placementID, int, const RewardHandler& actionReward,
                                         const RewardedReply& actionReplyContinue) {
  const std::string text = GetRewardedAd_PlacementID(placementID);
  // Close and failure both lead to actionReplyContinue; JNAdManager lets one of them through,
  // which keeps the reply single.
  JNAdManager::Instance()->ShowRewardedAD(
      text, nullptr, nullptr,
      [placementID, actionReplyContinue](const std::string&) {
        RZUtilities::SafeExecute(actionReplyContinue, placementID, RewardedAd_Result::RewardedAd_Close);
      },
      [placementID, actionReward](const std::string&, const std::string&) {
        RZUtilities::SafeExecute(actionReward, placementID);
      },
      [placementID, actionReplyContinue](const std::string&, int) {
        RZUtilities::SafeExecute(actionReplyContinue, placementID, RewardedAd_Result::RewardedAd_Fail);
      });
}

std::string KorvaneAdManager::GetInterstitialAd_PlacementID(InterstitialAdTag placementID) {
  // The cast to an unsigned type lets one comparison reject both sides: Count (5) and a negative
  // value, which becomes huge, both give an empty text.
  const auto i = static_cast<size_t>(placementID);
  return i < InterstitialAdTagStrs.size() ? std::string(InterstitialAdTagStrs[i]) : std::string();
}

std::string KorvaneAdManager::GetRewardedAd_PlacementID(RewardedAdTag placementID) {
  const auto i = static_cast<size_t>(placementID);
  return i < RewardedAdTagStrs.size() ? std::string(RewardedAdTagStrs[i]) : std::string();
}

bool KorvaneAdManager::IsRequestInterstitialAdTagSettlement(InterstitialAdTag placementID) {
  return placementID == InterstitialAdTag::giant_continue_F || placementID == InterstitialAdTag::giant_rank_F;
}

bool KorvaneAdManager::IsRequestShopInterstitialAdValid(InterstitialAdTag) {
  // The start value of -30 makes this true from time 0, as 0 + 30 reaches the threshold. After a
  // shop advert at 100 s it turns true at 130 s.
  return engine::Time::realtimeSinceStartup() - lastTimeShopAdPlay >= timeThresholdBetweenShopFAndLastShopAd;
}

void KorvaneAdManager::ShowBannerAd(const std::string& position) {
  IngameManager* ingame = IngameManager::Instance();
  if (!ingame) return;
  // The limit itself is included: with a limit of 5, level 4 shows nothing and level 5 shows the
  // advert.
  if (ingame->CurrentVirtualLevelShow() < mainland::ABTestManager::Instance()->ShowLevelNativeAdLimit()) return;
  JNAdManager::Instance()->showNativeAdAtBottom(position, nullptr);
}

void KorvaneAdManager::UpdateData(float deltaTime) {
  timeElapsed2LastInterstitialAdFinished += deltaTime;
  timeElapsed2RewardedAdFinished += deltaTime;
  timeElapsed2RewardedAdReadyCheck += deltaTime;
  // The timer starts at 65535, so the first call already passes this test.
  if (timeElapsed2RewardedAdReadyCheck > timeIntervalRAdCheck) {
    IngameManager* ingame = IngameManager::Instance();
    // Without a game manager the state counts as loading, so the event is still raised.
    GameState state = ingame ? ingame->IngameState() : GameState::Loading_MainScene;
    if (state != GameState::PlayingCrush_Normal && state != GameState::PlayingCrush_Revive)
      RZUtilities::SafeExecute(actionRewardedAdValidState, true);
    // Reset during play too, so a skipped event is not caught up at once but waits for the next
    // interval.
    timeElapsed2RewardedAdReadyCheck = 0;
  }
}

}  // namespace Korvane
