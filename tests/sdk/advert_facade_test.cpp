// The typed advert facade's checks and default listeners, and the rewarded and interstitial
// roads from the facade to the stand-in SDK and back: success, load failure, show failure,
// duplicate and missing callbacks, offline, a slow SDK.
#include <gtest/gtest.h>

#include "SdkTestSupport.h"
#include "android/AdvertPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "sdk/WFAdManager.h"

namespace {

using Velmo::WFAdError;
using Velmo::WFAdManager;

constexpr int kReward = 862001;
constexpr int kFullScreen = 862010;

// What reached a listener, each on the main thread (checked as it arrives).
struct Trail {
  // Both listener types write to the same list, so it holds one order across loads, shows and
  // listeners.
  std::vector<std::string> events;
  // Stays set once any event arrives on another thread, so a single check at the end of a test
  // covers all of them.
  bool offMain = false;
  void Note(std::string what) {
    if (engine::JavaLooper::CurrentThreadName() != "main") offMain = true;
    events.push_back(std::move(what));
  }
};

struct RewardListener : Velmo::WFRewardedVideoAdListener {
  explicit RewardListener(Trail& t) : trail(t) {}
  // Held by reference, so the trail must outlive the listener.
  Trail& trail;
  // The error name is part of the event text, so a missing cache, a missing network and a failed
  // load can be told apart.
  void onShowFailed(WFAdError e) override { trail.Note(std::string("showFailed ") + Velmo::WFAdErrorName(e)); }
  void onReward(float amount, const std::string& currency) override {
    trail.Note("reward " + std::to_string(static_cast<int>(amount)) + " " + currency);
  }
  void onClick() override { trail.Note("click"); }
  void onClose() override { trail.Note("close"); }
  // Called for the answer to a load and again for the fetch answer of a show, so a normal load and
  // show gives "success" twice.
  void onSuccess() override { trail.Note("success"); }
  void onFailed() override { trail.Note("failed"); }
};

struct InterstitialListener : Velmo::WFInterstitialAdListener {
  explicit InterstitialListener(Trail& t) : trail(t) {}
  Trail& trail;
  void onShowFailed(WFAdError e) override { trail.Note(std::string("showFailed ") + Velmo::WFAdErrorName(e)); }
  void onClick() override { trail.Note("click"); }
  void onClose() override { trail.Note("close"); }
  void onSuccess() override { trail.Note("success"); }
  void onFailed() override { trail.Note("failed"); }
  // An interstitial should bring no reward. It is still noted, so that an unexpected one breaks
  // the exact lists below.
  void onReward(float, const std::string&) override { trail.Note("reward"); }
};

class AdvertRoadTest : public ::testing::Test, public sdktest::SdkWorld {
 protected:
  AdvertRoadTest() {
    // Short adverts keep the number of stepped frames low. Switch changes a copy of the current
    // settings, so a test that later switches something else keeps these lengths.
    Switch([](android::AdvertSwitches& s) {
      s.rewardedSeconds = 1.0f;
      s.interstitialSeconds = 0.5f;
    });
  }
  WFAdManager& facade() { return WFAdManager::Instance(); }
  // Looks the panel up afresh on each call and gives null when none is shown. Callers should not
  // keep the pointer across frames, because the panel disappears when the advert closes.
  android::AdvertPanel* Panel() {
    engine::GameObject* o = engine::GameObject::Find(android::AdvertPanel::kObjectName);
    return o ? o->GetComponent<android::AdvertPanel>() : nullptr;
  }
  // Loads the slot and waits for the load's answer.
  void Load(int slot) {
    // Counting from the current size lets a test load after other events. Any new event ends the
    // wait, a failure included, so this also serves loads without fill.
    const size_t before = trail.events.size();
    // Any slot other than kReward is loaded as an interstitial.
    if (slot == kReward) facade().loadRewardedVideoAd(slot, reward);
    else facade().loadInterstitialAd(slot, interstitial);
    ASSERT_TRUE(Settle([&] { return trail.events.size() > before; }));
  }
  // Plays the shown advert until its close button can be pressed, then presses it.
  void WatchAndClose() {
    // The null test must come first, since the panel may not exist for some frames after the show
    // is asked for. A failed ASSERT leaves only this helper; the test body goes on.
    ASSERT_TRUE(Settle([&] { return Panel() && Panel()->closable(); }, 200));
    engine::GameObject* close = engine::GameObject::Find("Close");
    ASSERT_NE(close, nullptr);
    input.TapOn(*close->GetComponent<engine::RectTransform>());
    ASSERT_TRUE(Settle([&] { return Panel() == nullptr; }));
    // The panel can be gone before its close answer has passed through the Java threads and the
    // dispatcher, so a few more frames run before the events are compared.
    SettleFrames(3);
  }

  // Declared before the listeners, which are built with a reference to it.
  Trail trail;
  std::shared_ptr<RewardListener> reward = std::make_shared<RewardListener>(trail);
  std::shared_ptr<InterstitialListener> interstitial = std::make_shared<InterstitialListener>(trail);
  // Needs the runner, which exists by then because the SdkWorld base is built before this class's
  // members.
  engine::testing::ScriptedInput input{runner};
};

using Events = std::vector<std::string>;

TEST_F(AdvertRoadTest, ARewardedAdvertLoadsShowsRewardsAndCloses) {
  Load(kReward);
  EXPECT_EQ(trail.events, Events{"success"});
  EXPECT_TRUE(facade().hasCache(kReward));
  facade().showRewardedVideoAd(kReward, reward);
  ASSERT_TRUE(Settle([&] { return Panel() != nullptr; }));
  EXPECT_FALSE(Panel()->closable()) << "no close before the countdown ends";
  WatchAndClose();
  // The first "success" answers the load, the second the show's fetch; the reward comes before the
  // close.
  EXPECT_EQ(trail.events, (Events{"success", "success", "reward 10 coin", "close"}));
  EXPECT_FALSE(trail.offMain);
  EXPECT_EQ(reward->adSlot(), kReward);
  EXPECT_FALSE(facade().hasCache(kReward)) << "a shown advert leaves the cache";
}

TEST_F(AdvertRoadTest, AnInterstitialShowsAndClosesWithoutAReward) {
  Load(kFullScreen);
  facade().showInterstitialAd(kFullScreen, interstitial);
  WatchAndClose();
  EXPECT_EQ(trail.events, (Events{"success", "success", "close"}));
  EXPECT_FALSE(trail.offMain);
}

TEST_F(AdvertRoadTest, ALoadWithoutFillFailsAndTheShowFindsNoCache) {
  Switch([](android::AdvertSwitches& s) { s.fill = false; });
  Load(kReward);
  facade().showRewardedVideoAd(kReward, reward);
  // No frame runs between the show and this check, so the missing cache has to be reported inside
  // the call itself.
  EXPECT_EQ(trail.events, (Events{"failed", "showFailed WFAD_ERROR_NO_CACHE"})) << "the show fails at once";
}

TEST_F(AdvertRoadTest, AShowThatFailsInsideTheSdkReportsTheFetchFailure) {
  Load(kFullScreen);
  // Switched only after the load, so that the advert is cached and the show passes the facade's
  // checks and fails inside the SDK. The answer is therefore the fetch's "failed", not
  // "showFailed".
  Switch([](android::AdvertSwitches& s) { s.failDuringShow = true; });
  facade().showInterstitialAd(kFullScreen, interstitial);
  ASSERT_TRUE(Settle([&] { return trail.events.size() == 2; }));
  SettleFrames(5);
  EXPECT_EQ(trail.events, (Events{"success", "failed"}));
  EXPECT_EQ(Panel(), nullptr);
}

TEST_F(AdvertRoadTest, DuplicateAnswersArePassedOnTwiceInOrder) {
  Switch([](android::AdvertSwitches& s) { s.callbackCopies = 2; });
  Load(kReward);
  facade().showRewardedVideoAd(kReward, reward);
  // Every answer comes twice: two for the load, two for the fetch, two rewards and two closes,
  // eight events in all.
  WatchAndClose();
  // The bridge keeps no state: granting once is the advert orchestration's affair.
  EXPECT_EQ(trail.events, (Events{"success", "success", "success", "success", "reward 10 coin", "reward 10 coin",
                                  "close", "close"}));
}

TEST_F(AdvertRoadTest, MissingAnswersLeaveTheListenerWaiting) {
  Switch([](android::AdvertSwitches& s) { s.callbackCopies = 0; });
  // Calls the facade directly, because Load() waits for an event that never comes here. A fixed
  // number of frames stands in for that wait.
  facade().loadRewardedVideoAd(kReward, reward);
  SettleFrames(30);
  EXPECT_TRUE(trail.events.empty());
  EXPECT_TRUE(facade().hasCache(kReward)) << "the SDK loaded; only its answer went missing";
}

TEST_F(AdvertRoadTest, OfflineShowsFailAtOnceAndTheCacheIsTestedFirst) {
  Load(kReward);
  NetworkOn(false);
  facade().showRewardedVideoAd(kReward, reward);
  auto uncached = std::make_shared<RewardListener>(trail);
  // This slot was never loaded and the network is off, so both checks would fail. Expecting
  // NO_CACHE proves the cache is tested first, while the cached slot above gets as far as
  // NO_NETWORK.
  facade().showRewardedVideoAd(kFullScreen, uncached);
  EXPECT_EQ(trail.events, (Events{"success", "showFailed WFAD_ERROR_NO_NETWORK", "showFailed WFAD_ERROR_NO_CACHE"}));
  EXPECT_EQ(uncached->adSlot(), kFullScreen) << "the facade writes the slot into the caller's listener";
  // Gives a wrongly posted show time to reach the SDK, so that the empty call list means
  // something.
  SettleFrames(5);
  EXPECT_TRUE(adverts().CallsOf("showIncentive").empty());
}

TEST_F(AdvertRoadTest, ASlowSdkAnswersLaterFromItsOwnThread) {
  Switch([](android::AdvertSwitches& s) { s.delaySeconds = 0.05; });
  facade().loadRewardedVideoAd(kReward, reward);
  // Waits for the SDK to deliver its late answer, with a limit of 30. The delivery only queues the
  // result, and the single frame that follows hands it to the listener.
  ASSERT_TRUE(adverts().WaitDelivered(1, 30.0));
  runner.Frame();
  EXPECT_EQ(trail.events, Events{"success"});
  EXPECT_FALSE(trail.offMain);
}

TEST_F(AdvertRoadTest, LoadThenShowFailsWithTheLoadOrWithTheNetwork) {
  Switch([](android::AdvertSwitches& s) { s.fill = false; });
  facade().loadAndShowRewardAd(kReward, reward);
  ASSERT_TRUE(Settle([&] { return !trail.events.empty(); }));
  // In the combined call a failed load reaches the listener as showFailed with LOAD_FAIL, not as
  // the plain "failed" that a separate load gives.
  EXPECT_EQ(trail.events, Events{"showFailed WFAD_ERROR_LOAD_FAIL"});

  // The next wait ends as soon as the trail is not empty, so the earlier event must go first.
  trail.events.clear();
  Switch([](android::AdvertSwitches& s) { s.fill = true; });
  facade().loadAndShowInterstitialAd(kFullScreen, interstitial);
  // No frame has run since the request, so the load's answer is still to be handled. The load then
  // succeeds, and the show that follows it finds no network.
  NetworkOn(false);  // gone by the time the load answers
  ASSERT_TRUE(Settle([&] { return !trail.events.empty(); }));
  EXPECT_EQ(trail.events, Events{"showFailed WFAD_ERROR_NO_NETWORK"});
}

TEST_F(AdvertRoadTest, DefaultListenersLogTheSlotAndWhatHappened) {
  engine::testing::LogCapture log;
  // With no listener given, a default one takes over and logs. The message is expected before any
  // frame runs, as the cache check fails within the call.
  facade().showInterstitialAd(kFullScreen, nullptr);
  EXPECT_TRUE(log.Contains("862010 onShowFailedWFAD_ERROR_NO_CACHE"));
  SettleFrames(3);
  EXPECT_TRUE(adverts().CallsOf("showMaterialByPopup").empty());
  facade().loadBannerAd(862020, std::nullopt, nullptr);
  ASSERT_TRUE(Settle([&] { return log.Contains("862020 onSuccess(Fetch)"); }));
}

TEST_F(AdvertRoadTest, BannerPositionsPassAsIntegersAndASplashNeverReachesTheSdk) {
  // Puts the advert straight into the cache, so the banner shows pass the cache check without a
  // load.
  adverts().PutInCache(862020);
  facade().showBannerAd(862020, Velmo::BannerShowType::Top, std::nullopt, nullptr);
  facade().showBannerAd(862020, Velmo::BannerShowType::Bottom, Velmo::WFSizeModel{640, 100}, nullptr);
  // The splash slot is cached too, so a missing advert cannot be what keeps the splash from the
  // SDK.
  adverts().PutInCache(kFullScreen);
  engine::JavaThreads::Current().WaitIdle();
  // Copied before ClearCalls wipes the record; from there on only the splash calls are collected.
  auto banners = adverts().CallsOf("showBannerAd");
  adverts().ClearCalls();
  facade().showSplashAd(kFullScreen, nullptr);
  facade().loadAndShowSplashAd(kFullScreen, nullptr);
  engine::JavaThreads::Current().WaitIdle();
  ASSERT_EQ(banners.size(), 2u);
  EXPECT_EQ(banners[0].args[2], engine::JavaValue{std::int32_t{0}});
  EXPECT_EQ(banners[1].args[2], engine::JavaValue{std::int32_t{1}});
  for (const auto& call : adverts().Calls()) EXPECT_EQ(call.method, "hasCache") << "a splash only asks the cache";
}

TEST_F(AdvertRoadTest, ShouldShowReportCarriesTheSdkId) {
  facade().recordADShouldShow(kReward);
  auto records = device().Records();
  // Exactly one record is expected, so a report sent twice would fail here. Its values are texts,
  // which is why the slot and the SDK id are compared as strings.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].method, "recordADShouldShow");
  EXPECT_EQ(records[0].values.at("arg0"), "862001");
  EXPECT_EQ(records[0].values.at("sdk_id"), "1");
  EXPECT_EQ(records[0].values.at("arg2"), "eventId");
}

}  // namespace
