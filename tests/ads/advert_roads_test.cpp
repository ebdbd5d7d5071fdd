// The roads of the screens' advert requests, from the placement gate through the front, the
// show logic, the loader and the facade to the stand-in SDK and back: each request is answered
// once, a reward comes before its reply and only once, whatever the SDK does.
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "ads/AdConfig.h"
#include "ads/InterAdUtils.h"
#include "ads/JNAdManager.h"
#include "ads/KorvaneAdManager.h"
#include "ads/VelmoHelper.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Text.h"
#include "sdk/GlentSDK.h"
#include "sdk/GlentToast.h"

namespace {

using Korvane::KorvaneAdManager;
using Tag = KorvaneAdManager::RewardedAdTag;
using FTag = KorvaneAdManager::InterstitialAdTag;
using Result = KorvaneAdManager::RewardedAd_Result;
using FResult = KorvaneAdManager::InterstitialAd_Result;
using Texts = std::vector<std::string>;

class AdvertRoadTest : public ::testing::Test, public adstest::AdsWorld {
 protected:
  AdvertRoadTest() { StartFront(); }

  // What the asking screen heard, in order.
  void AskRewarded(Tag tag = Tag::giant_double_coin_R) {
    // Reward and reply go into the same list, which is how a reply that overtakes its reward would
    // be noticed. Every result other than RewardedAd_Close is written as "fail".
    KorvaneAdManager::RequestRewardedAd(
        tag, 5, [this](Tag) { heard.push_back("reward"); },
        [this](Tag, Result r) { heard.push_back(r == Result::RewardedAd_Close ? "close" : "fail"); });
  }
  void AskInterstitial(FTag tag = FTag::giant_retry_F) {
    KorvaneAdManager::RequestInterstitialAd(tag, 5, [this](FTag, FResult r) {
      // A result that is neither close nor refuse becomes "?", so it fails the comparison instead
      // of passing for a refusal.
      heard.push_back(r == FResult::InterstitialAd_Close ? "close" : r == FResult::InterstitialAd_Refuse ? "refuse" : "?");
    });
  }
  // Sees the toasts that exist at this moment. One that has already closed is gone, so the time
  // run before the call matters.
  Texts Toasts() {
    Texts out;
    for (auto* toast : engine::Runtime::Current().FindObjectsOfType<Glentary::GlentToast>())
      if (auto* label = toast->textLab.get()) out.push_back(label->text());
    return out;
  }
  // Gives texts such as "1 giant_double_coin_R": the network flag, then the position asked for.
  Texts NetworkIf() {
    Texts out;
    for (const auto& r : sdktest::RecordsOf("path_skelda"))
      if (r.values.count("network_if")) out.push_back(r.values.at("network_if") + " " + r.values.at("ad_position"));
    return out;
  }

  Texts heard;
};

TEST_F(AdvertRoadTest, ARewardedAdvertShowsRewardsOnceAndRepliesAfterTheReward) {
  AskRewarded();
  ASSERT_TRUE(Settle([&] { return Panel() != nullptr; }));
  EXPECT_NE(Glentary::GlentSDK::LoadingDialog(), nullptr) << "the loading dialog shows while loading";
  EXPECT_TRUE(heard.empty());
  WatchAndClose();
  // One more second after the close, so that a second reward or reply would still land in the
  // list.
  Step(1.0);
  EXPECT_EQ(heard, (Texts{"reward", "close"}));
  // In the funnel "2" comes first, with the request; "1" follows when the advert is shown and "0"
  // when it fails.
  EXPECT_EQ(Funnel("giant_double_coin_R"), (Texts{"2/rewardedvideo", "1/rewardedvideo"}));
  EXPECT_EQ(NetworkIf(), (Texts{"1 giant_double_coin_R"}));
  EXPECT_EQ(sdktest::RecordsOf("path_skelda").back().values.at("event"), "reward_waiting_time");
  EXPECT_EQ(Glentary::GlentSDK::LoadingDialog(), nullptr);
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(AdvertRoadTest, ALoadFailureStillShowsAnotherCachedRewardedUnit) {
  // This unit is ready before the SDK stops filling. The asked unit's load then fails, but the
  // price pick still finds a loaded unit of the same kind.
  adverts().PutInCache(862002);
  Switch([](android::AdvertSwitches& s) { s.fill = false; });
  AskRewarded();
  ASSERT_TRUE(Settle([&] { return Panel() != nullptr; }));
  EXPECT_EQ(Panel()->slot(), 862002);
  WatchAndClose();
  EXPECT_EQ(heard, (Texts{"reward", "close"}));
}

TEST_F(AdvertRoadTest, EveryFailingRoadRepliesFailOnceWithTheFailureToast) {
  struct Case {
    const char* name;
    std::function<void(android::AdvertSwitches&)> change;
    double seconds;  // game time to wait, in 0.25 s frames
  };
  // The four roads end in different places: in the show, in a load answered with failure, in the
  // 30 s load watchdog (hence 32 s of waiting), and in exceptions from both the load and the show
  // call.
  const Case cases[] = {
      {"the SDK fails the show", [](android::AdvertSwitches& s) { s.failDuringShow = true; }, 2},
      {"nothing to load or show", [](android::AdvertSwitches& s) { s.fill = false; }, 2},
      {"the load never answers",
       [](android::AdvertSwitches& s) {
         s.callbackCopies = 0;
         s.fill = false;
       },
       32},
      {"the SDK raises", [](android::AdvertSwitches& s) { s.throwOn = {"requestMaterialBySourceName", "showIncentive"}; }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    // Back to the defaults first, or the switches of the previous case would add to this one.
    adverts().SetSwitches({});
    Switch(c.change);
    AskRewarded();
    Step(c.seconds, 0.25);
    EXPECT_EQ(heard, (Texts{"fail"}));
    EXPECT_EQ(Panel(), nullptr);
    // 25 s is longer than the 20 s show watchdog, so a timer left running after the first reply
    // would go off in this stretch.
    Step(25, 0.25);  // no late second reply from any watchdog
    EXPECT_EQ(heard, (Texts{"fail"}));
  }
  EXPECT_EQ(Toasts().size(), 0u) << "the toasts have closed by now";
}

TEST_F(AdvertRoadTest, AShowFailureRaisesTheAdvertFailureToast) {
  Switch([](android::AdvertSwitches& s) { s.failDuringShow = true; });
  AskRewarded(Tag::giant_onemore_car_R);
  // One second is enough for the failure to come back and short enough for the toast to be still
  // on screen.
  Step(1.0);
  EXPECT_EQ(heard, (Texts{"fail"}));
  EXPECT_EQ(Toasts(), (Texts{JNAdManager::kAdFailedToast}));
  EXPECT_EQ(Funnel("giant_onemore_car_R"), (Texts{"2/rewardedvideo", "0/rewardedvideo"}));
}

TEST_F(AdvertRoadTest, DuplicateCallbacksStillRewardOnceAndReplyOnce) {
  Switch([](android::AdvertSwitches& s) { s.callbackCopies = 2; });
  AskRewarded();
  ASSERT_TRUE(Settle([&] { return Panel() != nullptr; }));
  WatchAndClose();
  Step(1.0);
  // Each SDK callback arrives twice here, the reward and the close included, so the guards have to
  // work for every step and not just for the final reply.
  EXPECT_EQ(heard, (Texts{"reward", "close"}));
  EXPECT_EQ(Funnel("giant_double_coin_R"), (Texts{"2/rewardedvideo", "1/rewardedvideo"}));
}

TEST_F(AdvertRoadTest, OfflineTheReplyComesAtOnceWithTheNetworkToast) {
  NetworkOn(false);
  engine::testing::LogCapture cap;
  AskRewarded(Tag::giant_tank_mainpage_R);
  // No frame has run yet, so the reply came from inside the request. Code that calls this must be
  // ready for its callback before the call returns.
  EXPECT_EQ(heard, (Texts{"fail"})) << "before the request returns";
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "StartRewardAd network error"));
  EXPECT_EQ(NetworkIf(), (Texts{"0 giant_tank_mainpage_R"}));
  EXPECT_EQ(Toasts(), (Texts{JNAdManager::kNetworkToast})) << "the first request's toast is not lost";
  AskInterstitial();
  // The two kinds answer differently offline: a rewarded request fails with a toast, an
  // interstitial is refused silently.
  EXPECT_EQ(heard, (Texts{"fail", "refuse"}));
  EXPECT_EQ(Toasts().size(), 1u) << "an interstitial offline shows no toast";
}

TEST_F(AdvertRoadTest, ANativeUnitPricedHigherServesARewardedRequestAsAPopup) {
  device().SetABParam("nativefullscreen", "1");
  // 862008 belongs to the native set. With 9.0 it wins the pick over the rewarded units, and the
  // show goes through the popup call instead of the rewarded one.
  adverts().PutInCache(862008);
  adverts().SetEcpm(862008, 9.0);
  AskRewarded();
  ASSERT_TRUE(Settle([&] { return Panel() != nullptr; }));
  EXPECT_EQ(Panel()->kind(), android::AdvertKind::NativePopup);
  ASSERT_EQ(adverts().CallsOf("showNativeAdByPopup").size(), 1u);
  EXPECT_EQ(engine::JavaArg<std::string>(adverts().CallsOf("showNativeAdByPopup")[0].args, 2),
            "layout_infoflow_popup_fullscreen");
  // The screen cannot tell the difference: a popup in place of the rewarded video gives the same
  // reward and the same reply.
  WatchAndClose();
  EXPECT_EQ(heard, (Texts{"reward", "close"}));
}

TEST_F(AdvertRoadTest, APopupThatFailsInsideTheSdkIsEndedByTheShowWatchdog) {
  device().SetABParam("nativefullscreen", "1");
  adverts().PutInCache(862008);
  adverts().SetEcpm(862008, 9.0);
  Switch([](android::AdvertSwitches& s) { s.failDuringShow = true; });  // reported where nobody hears it
  engine::testing::LogCapture cap;
  AskRewarded();
  // 76 frames of 0.25 s are 19 s, still inside the limit of 20 s. The two seconds after it bring
  // the total to 21 s, and the watchdog gives the one reply.
  Step(19, 0.25);
  EXPECT_TRUE(heard.empty());
  Step(2, 0.25);
  EXPECT_EQ(heard, (Texts{"fail"}));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "ended as failed: no answer in 20 s"));
}

TEST_F(AdvertRoadTest, AnInterstitialIsShownCountedAndRepliedClose) {
  AskInterstitial();
  ASSERT_TRUE(Settle([&] { return Panel() != nullptr; }));
  EXPECT_EQ(Panel()->kind(), android::AdvertKind::Interstitial);
  // The flag covers the show as well as the load and is cleared by the time the close has been
  // answered.
  EXPECT_TRUE(JNAdManager::Instance()->IsInterstitialAdLoading());
  WatchAndClose();
  EXPECT_EQ(heard, (Texts{"close"}));
  EXPECT_EQ(InterAdUtils::GetAdShowTimes(), 1);
  EXPECT_FALSE(JNAdManager::Instance()->IsInterstitialAdLoading());
  const Texts funnel = Funnel("giant_retry_F");
  // Stops the test here if a record is missing, since the next lines index both. They compare just
  // the first two characters, which leaves the recorded advert type open.
  ASSERT_EQ(funnel.size(), 2u);
  EXPECT_EQ(funnel[0].substr(0, 2), "2/");
  EXPECT_EQ(funnel[1].substr(0, 2), "1/");
}

TEST_F(AdvertRoadTest, TheGateAndTheInFlightFlagRefuseAtOnceWithoutCounting) {
  // CurrentLevel counts from 0, so this is shown level 1, below the interstitial limit; 4 stands
  // for shown level 5, which passes.
  ingame->CurrentLevel = 0;
  AskInterstitial();
  EXPECT_EQ(heard, (Texts{"refuse"}));
  ingame->CurrentLevel = 4;
  heard.clear();
  AskInterstitial();
  AskInterstitial(FTag::giant_exit_level_F);
  EXPECT_EQ(heard, (Texts{"refuse"})) << "the second is refused while the first is in flight";
  ASSERT_TRUE(Settle([&] { return Panel() != nullptr; }));
  WatchAndClose();
  EXPECT_EQ(heard, (Texts{"refuse", "close"}));
  // Three requests were made and one advert was shown. Refusals do not use up the daily count.
  EXPECT_EQ(InterAdUtils::GetAdShowTimes(), 1);
  heard.clear();
  AskInterstitial();
  EXPECT_EQ(heard, (Texts{"refuse"})) << "within the cool-down";
}

TEST_F(AdvertRoadTest, AReplyMayAskForTheNextInterstitial) {
  device().SetABParam("CDUnidentified_interstitial", "-1");  // a gap of 0 s passes only below 0
  bool asked = false;
  KorvaneAdManager::RequestInterstitialAd(FTag::giant_continue_F, 5, [&](FTag, FResult r) {
    heard.push_back(r == FResult::InterstitialAd_Close ? "close" : "refuse");
    // Asks again just once; without the flag each reply could start a further request.
    if (!asked) {
      asked = true;
      AskInterstitial();
    }
  });
  ASSERT_TRUE(Settle([&] { return Panel() != nullptr; }));
  WatchAndClose();
  // The in-flight flag has to be cleared before the reply runs. Otherwise the request made inside
  // the reply would be refused, and "refuse" would stand in the list as well.
  EXPECT_EQ(heard, (Texts{"close"})) << "the next one is under way, not refused";
  EXPECT_TRUE(JNAdManager::Instance()->IsInterstitialAdLoading());
}

TEST_F(AdvertRoadTest, TheBottomNativeAdvertShowsAtTheBottomEdgeAndHides) {
  adverts().PutInCache(862008);
  engine::testing::LogCapture cap;
  KorvaneAdManager::ShowBannerAd(std::string(KorvaneAdManager::MainNativeAdPos));
  Step(0.5);
  const auto shows = adverts().CallsOf("showNativeAd");
  ASSERT_EQ(shows.size(), 1u);
  const auto& a = shows[0].args;
  EXPECT_EQ(engine::JavaArg<std::string>(a, 0), "main_native_ad_pos");
  EXPECT_EQ(engine::JavaArg<std::string>(a, 3), "layout_infoflow_leftimage");
  // The top edge is the screen height less the view height, 1920 - 210 = 1710, so the advert ends
  // exactly at the bottom.
  EXPECT_EQ(engine::JavaArg<std::int32_t>(a, 5), 1920 - 210);
  EXPECT_EQ(engine::JavaArg<std::int32_t>(a, 7), 210);
  EXPECT_TRUE(cap.Contains("JNAdManager.showNativeAd() OnShow 862008"));
  EXPECT_EQ(Funnel("main_native_ad_pos"), (Texts{"2/nativead", "1/nativead"}));

  JNAdManager::Instance()->HideNativeAdAtBottom("main_native_ad_pos");
  Step(0.5);
  EXPECT_EQ(adverts().CallsOf("onNativeAdViewHidden").size(), 1u);
  // Hiding uses up the shown unit, so a refill for it is asked for at the same time.
  EXPECT_TRUE(cap.Contains("VelmoTuCache TryCacheTu: 862008 with native_short"));

  ingame->CurrentLevel = 1;  // below the native level limit
  KorvaneAdManager::ShowBannerAd(std::string(KorvaneAdManager::MainNativeAdPos));
  Step(0.5);
  // Still the one call from before: the gate stopped this request ahead of the SDK.
  EXPECT_EQ(adverts().CallsOf("showNativeAd").size(), 1u);
}

TEST_F(AdvertRoadTest, ABottomNativeAdvertWithoutCacheFailsWithThePricedUnit) {
  engine::testing::LogCapture cap;
  KorvaneAdManager::ShowBannerAd(std::string(KorvaneAdManager::MainNativeAdPos));
  Step(0.5);
  EXPECT_TRUE(adverts().CallsOf("showNativeAd").empty());
  // With nothing loaded the price pick hands back the unit it was asked for, so the failure names
  // 862008 although showNativeAd was never called.
  EXPECT_TRUE(cap.Contains("JNAdManager.showNativeAd() onFail 862008"));
  EXPECT_EQ(Funnel("main_native_ad_pos"), (Texts{"2/nativead", "0/nativead"}));
}

TEST_F(AdvertRoadTest, ABannerShowsAfterItsLoadAndHides) {
  int shown = 0;
  AdManager::Instance()->StartBannerAd(5001, "", [&] { ++shown; }, "test_banner");
  // The call returns before the load has finished; the shown callback needs frames to run.
  EXPECT_EQ(shown, 0) << "not before the load";
  Step(0.5);
  EXPECT_EQ(shown, 1);
  ASSERT_EQ(adverts().CallsOf("showBannerAd").size(), 1u);
  AdManager::Instance()->HideBannerAd(5001);
  Step(0.5);
  EXPECT_EQ(adverts().CallsOf("removeBannerAd").size(), 2u) << "once before the show, once to hide";
}

TEST_F(AdvertRoadTest, TheForegroundAdvertFollowsItsGapAndReadsOnlyARecord) {
  engine::testing::LogCapture cap;
  AdManager& front = *AdManager::Instance();
  front.OnAppForeground(R"({"isForeground":false,"duration":99})");
  EXPECT_TRUE(cap.Contains("VelmoTuCache OnAppBackground with duration 99"));
  front.OnAppForeground(R"({"isForeground":true,"duration":4})");
  // The gap is a lower bound that includes its own value: 4 is turned away, while 5 further down
  // goes through.
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "VelmoTuCache not show switch ad for duration 4 < 5"));
  // One text is cut short, one has a string for the flag, one a fraction for the duration, and one
  // is nested very deeply. None may start a request, which the empty funnel confirms.
  for (const char* bad : {"{", R"({"isForeground":"yes","duration":9})", R"({"isForeground":true,"duration":1.5})",
                          "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"})
    front.OnAppForeground(bad);
  EXPECT_TRUE(Funnel("switch_foreground_ad").empty());

  // No candidate holds an advert and 862010 is in no unit set: asked for, not shown.
  front.OnAppForeground(R"({"isForeground":true,"duration":5})");
  Step(0.5);
  // The request is recorded and then fails, and the log line after it shows that a failed show
  // still asks for a refill.
  EXPECT_EQ(Funnel("switch_foreground_ad"), (Texts{"2/splash", "0/splash"}));
  EXPECT_TRUE(cap.Contains("VelmoTuCache TryCacheTu: 862010 with interstitial"));
  EXPECT_EQ(Panel(), nullptr);
}

TEST_F(AdvertRoadTest, AForegroundInterstitialCountsInTheDailyGate) {
  adverts().PutInCache(862004);
  AdManager::Instance()->OnAppForeground(R"({"isForeground":true,"duration":30})");
  ASSERT_TRUE(Settle([&] { return Panel() != nullptr; }));
  EXPECT_EQ(Panel()->slot(), 862004);
  WatchAndClose();
  // Adverts shown on return to the game share their count with the ones the screens ask for, so
  // they bring the daily limit closer too.
  EXPECT_EQ(InterAdUtils::GetAdShowTimes(), 1);
  EXPECT_EQ(Funnel("switch_foreground_ad"), (Texts{"2/interstitial", "1/interstitial"}));
}

TEST_F(AdvertRoadTest, AFailingPriceQueryIsRecordedAsMinusTwo) {
  Switch([](android::AdvertSwitches& s) { s.throwOn = {"peekMaterialEcpm"}; });
  AskRewarded();
  ASSERT_TRUE(Settle([&] { return Panel() != nullptr; }));
  std::string ecpm;
  for (const auto& r : sdktest::RecordsOf("path_skelda"))
    if (r.values.count("ecpm")) ecpm = r.values.at("ecpm");
  EXPECT_EQ(ecpm, "-2");
}

TEST_F(AdvertRoadTest, RecordIdsAndKindConversionsFollowTheirTables) {
  const std::string id = VelmoHelper::NewRecordId();
  // 32 hexadecimal digits and four hyphens make 36 characters, in groups of 8, 4, 4, 4 and 12.
  ASSERT_EQ(id.size(), 36u);
  for (size_t i : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[i], '-');
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef-"), std::string::npos);
  EXPECT_NE(id, VelmoHelper::NewRecordId());
  // The casts make values outside the enums, so these lines check the fallback of each conversion:
  // "unknown", banner and NativeAd.
  EXPECT_STREQ(VelmoHelper::AdTypeText(static_cast<AdType>(42)), "unknown");
  EXPECT_EQ(VelmoHelper::Convert(AdType::NativeAd), VelmoTuCache::CacheTuType::native_short);
  EXPECT_EQ(VelmoHelper::Convert(static_cast<AdType>(9)), VelmoTuCache::CacheTuType::banner);
  EXPECT_EQ(VelmoHelper::Convert(static_cast<VelmoTuCache::CacheTuType>(9)), AdType::NativeAd);
  EXPECT_EQ(VelmoHelper::InfoFlowLayout(AdManager::InfoFlowType::Type300x266), "layout_infoflow_bigimage");
  EXPECT_EQ(VelmoHelper::InfoFlowLayout(AdManager::InfoFlowType::TypeRightImage), "layout_infoflow_rightimage");
  // The same layout type gives another name once the parameter is set, so the parameter is read at
  // each call and not kept from the first one.
  device().SetABParam("native_ad_optimize_0322", "1");
  EXPECT_EQ(VelmoHelper::InfoFlowLayout(AdManager::InfoFlowType::TypeRightImage), "layout_infoflow_rightimage_full");
}

}  // namespace

namespace {

TEST_F(AdvertRoadTest, AForegroundSplashShowsThroughTheActivityAndCounts) {
  // With a splash unit loaded the foreground request gets its advert, where the earlier test
  // without one ended in "0/splash".
  adverts().PutInCache(862015);
  adverts().SetEcpm(862015, 3.0);
  AdManager::Instance()->OnAppForeground(R"({"isForeground":true,"duration":30})");
  ASSERT_TRUE(Settle([&] { return Panel() != nullptr; }));
  EXPECT_EQ(Panel()->kind(), android::AdvertKind::Splash);
  WatchAndClose();
  // A splash shown on this road raises the interstitial count as well.
  EXPECT_EQ(InterAdUtils::GetAdShowTimes(), 1);
  EXPECT_EQ(Funnel("switch_foreground_ad"), (Texts{"2/splash", "1/splash"}));
}

}  // namespace
