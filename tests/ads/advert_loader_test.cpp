// The unit loader: one SDK load per unit however many ask, the one result to every waiter in
// order, a fresh load after a result, a stray report refused, and a load the SDK never answers
// ended by its watchdog without letting a late answer end a newer load.
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "ads/VelmoAdLoader.h"
#include "engine/java/JavaValue.h"
#include "engine/testing/LogCapture.h"

namespace {

using Texts = std::vector<std::string>;
constexpr int kUnit = 862001;

// Holds the list by reference, so the list must outlive the listener, which the loader shares
// through a shared_ptr.
struct Heard : Velmo::WFAdLoadListener {
  Heard(Texts& log, std::string name) : log(log), name(std::move(name)) {}
  Texts& log;
  std::string name;
  void onSuccess() override { log.push_back(name + " ok"); }
  void onFailed() override { log.push_back(name + " failed"); }
};

class AdvertLoaderTest : public ::testing::Test, public adstest::AdsWorld {
 protected:
  std::shared_ptr<Heard> Listener(const std::string& name) { return std::make_shared<Heard>(log, name); }
  // Waits for the Java threads, since a load call may still be on its way when the request has
  // returned.
  int SdkLoads() {
    engine::JavaThreads::Current().WaitIdle();
    return static_cast<int>(adverts().CallsOf("requestMaterialBySourceName").size());
  }
  VelmoAdLoader& loader() { return *VelmoAdLoader::Instance(); }
  Texts log;
};

TEST_F(AdvertLoaderTest, RequestsForALoadingUnitJoinTheOneSdkLoad) {
  engine::testing::LogCapture cap;
  loader().LoadRewardedVideoAd(kUnit, Listener("first"));
  loader().LoadRewardedVideoAd(kUnit, Listener("second"));
  loader().LoadNativeAd(kUnit, {900, 0}, Listener("native"));  // another kind joins too
  EXPECT_TRUE(loader().IsLoading(kUnit));
  // Two rewarded requests give one conflict line, because the first one starts the load and does
  // not conflict.
  EXPECT_EQ(cap.Count("VelmoTuCache conflict load for RewardedVideoAd 862001"), 1);
  EXPECT_EQ(cap.Count("VelmoTuCache conflict load for NativeAd 862001"), 1);
  ASSERT_TRUE(Settle([&] { return log.size() == 3; }));
  // Joining goes by unit number alone, so the native request gets the result of the load started
  // as a rewarded video.
  EXPECT_EQ(log, (Texts{"first ok", "second ok", "native ok"}));
  EXPECT_EQ(SdkLoads(), 1);
  EXPECT_FALSE(loader().IsLoading(kUnit));

  loader().LoadInterstitialAd(kUnit, Listener("later"));
  ASSERT_TRUE(Settle([&] { return log.size() == 4; }));
  EXPECT_EQ(SdkLoads(), 2) << "a result ends the load; the next request starts a new one";
}

TEST_F(AdvertLoaderTest, DuplicateAnswersReachNobodyAndAStrayReportIsRefused) {
  Switch([](android::AdvertSwitches& s) { s.callbackCopies = 2; });
  loader().LoadInterstitialAd(kUnit, Listener("one"));
  // The extra frames give the second copy of the answer time to arrive; by then the first copy has
  // ended the load.
  SettleFrames(5);
  EXPECT_EQ(log, (Texts{"one ok"}));

  engine::testing::LogCapture cap;
  // No load was ever started for 862099, so there is no listener to tell: the report is logged as
  // an error and changes nothing else.
  loader().NotifyAdLoadListener(862099, true);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "VelmoTuCache notify empty listener 862099"));
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(AdvertLoaderTest, ALoadWithoutAnswerFailsAfterItsWatchdogAndALateAnswerIsIgnored) {
  Switch([](android::AdvertSwitches& s) { s.callbackCopies = 0; });
  engine::testing::LogCapture cap;
  loader().LoadRewardedVideoAd(kUnit, Listener("hung"));
  // 58 frames of 0.5 s are 29 s, one second short of the limit; the four after them bring it to 31
  // s.
  runner.Frames(58, 0.5);
  EXPECT_TRUE(log.empty());
  runner.Frames(4, 0.5);
  EXPECT_EQ(log, (Texts{"hung failed"}));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "VelmoTuCache load of 862001 got no answer in 30 s"));

  loader().LoadRewardedVideoAd(kUnit, Listener("newer"));
  // The 1 is the number of the hung load. Both loads are for the same unit, so the unit alone
  // could not tell a late answer from a current one.
  VelmoAdLoader::AdLoadListener(kUnit, 1).onSuccess();  // the first load's answer, late
  EXPECT_EQ(log, (Texts{"hung failed"}));
  EXPECT_TRUE(loader().IsLoading(kUnit));
}

TEST_F(AdvertLoaderTest, AnSdkThatRefusesTheCallFailsTheLoad) {
  Switch([](android::AdvertSwitches& s) { s.throwOn = {"requestMaterialBySourceName"}; });
  loader().LoadRewardedVideoAd(kUnit, Listener("refused"));
  // An exception from the SDK call counts as the load's result: the listener hears a failure and
  // the unit is free for a new request.
  ASSERT_TRUE(Settle([&] { return !log.empty(); }));
  EXPECT_EQ(log, (Texts{"refused failed"}));
  EXPECT_FALSE(loader().IsLoading(kUnit));
}

}  // namespace
