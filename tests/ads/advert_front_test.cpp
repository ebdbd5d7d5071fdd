// The advert front's position rule and start checks, and the bridges to the game's activity:
// the launch-advert messages and the cut-screen advert's listener.
#include <gtest/gtest.h>

#include <thread>

#include "AdsTestSupport.h"
#include "ads/AdsExt.h"
#include "ads/AndroidCallHelper.h"
#include "engine/testing/LogCapture.h"

namespace {

using Texts = std::vector<std::string>;

class AdvertFrontTest : public ::testing::Test, public adstest::AdsWorld {};

TEST_F(AdvertFrontTest, AnEmptyPositionIsRecordedAsGivenAndShownUnderUnlockEvent) {
  StartFront();
  engine::testing::LogCapture cap;
  AdManager::Instance()->StartRewardAd(862001, nullptr, nullptr, false, "");
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "广告位置字段必填，用于埋点"));
  ASSERT_TRUE(Settle([&] { return Panel() != nullptr; }));
  SettleFrames(3);
  bool sawNetwork = false;
  // Each matching record overwrites the flag, so the last network record decides.
  for (const auto& r : sdktest::RecordsOf("path_skelda"))
    if (r.values.at("event") == "network_available" && r.values.count("ad_position"))
      sawNetwork = r.values.at("ad_position").empty();
  EXPECT_TRUE(sawNetwork) << "the network record carries the empty position";
  // The fallback name is used for the funnel, while the network record keeps the empty text.
  // Anyone changing where the fallback is applied moves one of the two.
  EXPECT_EQ(Funnel("unlock_event"), (Texts{"2/rewardedvideo", "1/rewardedvideo"}));
}

TEST_F(AdvertFrontTest, StartsBeforeInitFailCleanly) {
  engine::testing::LogCapture cap;
  int failed = 0;
  AdManager::Instance()->StartRewardAd(862001, nullptr, [&] { ++failed; }, false, "early");
  AdManager::Instance()->StartFullscreenAd(862010, {AdType::FullScreen}, nullptr, [&] { ++failed; }, false, "early");
  AdManager::Instance()->StartVarnelAd(862017, nullptr, [&] { ++failed; });
  AdManager::Instance()->StartSplashAd();
  AdManager::Instance()->OnAppForeground(R"({"isForeground":true,"duration":9})");
  // No frame has run since the starts, so the three failure callbacks must have been called before
  // each start returned. The splash and foreground calls take no callback and just have to return.
  EXPECT_EQ(failed, 3);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "VelmoTuCache VelmoHelp has not been initialized"));
}

TEST_F(AdvertFrontTest, LaunchAdvertMessagesMarkFinishedAndSuccessOnlyForOne) {
  AndroidCallHelper& helper = *AndroidCallHelper::Instance();
  helper.LaunchAdLoadFinish_A2U("0");
  // Finished and success are separate flags: "0" sets the first alone, "1" sets both. Load and
  // show each have their own pair.
  EXPECT_TRUE(helper.LaunchAdLoadFinish());
  EXPECT_FALSE(helper.LaunchAdLoadSuccess());
  helper.LaunchAdShowFinish_A2U("1");
  EXPECT_TRUE(helper.LaunchAdShowFinish());
  EXPECT_TRUE(helper.LaunchAdShowSuccess());
  helper.NotifyEnterHomePage_U2A();
  const auto calls = device().ActivityCalls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "onMolvarEnterHomePage"), calls.end());
}

TEST_F(AdvertFrontTest, TheCutScreenListenerPostsItsReportsOnceEachInOrder) {
  Texts ran;
  // Given the front's task queue, the listener hands its callbacks over to the main thread instead
  // of running them where Android calls it.
  auto listener = std::make_shared<AdsExt::SplashAdListener>(
      [&] { ran.push_back("shown"); }, [&] { ran.push_back("failed"); }, [&] { ran.push_back("close"); },
      AdManager::TaskQueue());
  std::thread android([&] {
    listener->Call("onShowSuccess", {});
    listener->Call("onShowSuccess", {});
    listener->Call("onShowFail", {});
    listener->Call("onClose", {});
  });
  // Joining first means the list is never read while the other thread is still making its calls.
  android.join();
  EXPECT_TRUE(ran.empty());
  runner.Frame();
  // Four calls leave two callbacks: the repeated onShowSuccess is dropped, and so is the onClose
  // that follows a failure.
  EXPECT_EQ(ran, (Texts{"shown", "failed"}));
}

TEST_F(AdvertFrontTest, AFailingMediationLogsAndAnswersNeutrally) {
  Switch([](android::AdvertSwitches& s) { s.throwOn = {"createPopupSource", "peekMaterialEcpm"}; });
  engine::testing::LogCapture cap;
  AdsExt::Instance()->CreatePopupSource({1, 2, 3});
  // Three units were passed, but the exception from the first ends the loop, so one call is
  // recorded.
  EXPECT_EQ(adverts().CallsOf("createPopupSource").size(), 1u) << "registration stops at the failing unit";
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "CreatePopupSource error"));
  // A price query that throws answers -2.0, which callers see as an ordinary number and not as an
  // exception.
  EXPECT_EQ(AdsExt::Instance()->PeekMaterialEcpm(862002), -2.0);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "PeekMaterialEcpm error"));
}

}  // namespace

namespace {

TEST_F(AdvertFrontTest, TheOwnNetworkAdvertIsOnlyLoaded) {
  StartFront();
  int done = 0;
  AdManager::Instance()->StartVarnelAd(862017, [&] { ++done; }, nullptr);
  ASSERT_TRUE(Settle([&] { return done == 1; }));
  EXPECT_EQ(adverts().CallsOf("destroyVarnelCache").size(), 1u);
  EXPECT_EQ(adverts().CallsOf("loadVarnelAd").size(), 1u);
  // The success callback here reports the load; no panel opens after it.
  EXPECT_EQ(Panel(), nullptr);
}

}  // namespace
