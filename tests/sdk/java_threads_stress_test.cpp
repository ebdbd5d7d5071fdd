// The Java side's threads under load: the stand-ins answer from the worker, the UI thread and
// the SDK's own thread at once while the main thread drains the answers; and the threads'
// loopers are made safely by whichever thread asks first.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SdkTestSupport.h"
#include "engine/core/Runtime.h"
#include "sdk/Velmo.h"
#include "sdk/WFAdManager.h"

namespace {

class JavaThreadsStressTest : public ::testing::Test, public sdktest::SdkWorld {};

// Counts answers, each of which must come on the main thread.
struct Counter : Velmo::WFRewardedVideoAdListener {
  int successes = 0, failures = 0;
  bool offMain = false;
  void Check() {
    if (engine::JavaLooper::CurrentThreadName() != "main") offMain = true;
  }
  void onSuccess() override {
    Check();
    ++successes;
  }
  void onFailed() override {
    Check();
    ++failures;
  }
};

// Native views answer on the UI thread itself: this listener only counts, atomically.
struct ViewCounter : Velmo::WFNativeAdListener {
  std::atomic<int> shown{0};
  void onShown() override { ++shown; }
};

TEST_F(JavaThreadsStressTest, AnswersFromEveryJavaThreadReachTheMainThreadExactlyOnce) {
  constexpr int kLoads = 300;
  constexpr int kViews = 100;
  Velmo::Ads& ads = Velmo::Velmo::Instance().Ads();
  auto counter = std::make_shared<Counter>();
  auto views = std::make_shared<ViewCounter>();
  Switch([](android::AdvertSwitches& s) { s.delaySeconds = 0.001; });  // some from the SDK's own thread
  for (int i = 0; i < kLoads; ++i) {
    if (i == kLoads / 2) {
      // The first half finds adverts, the second none; the switch waits for the first half.
      engine::JavaThreads::Current().WaitIdle();
      Switch([](android::AdvertSwitches& s) {
        s.delaySeconds = 0;
        s.fill = false;
      });
    }
    ads.Request_With_Callback(900000 + i, counter);
    ads.fetchRewardAdByNet(900000 + i, counter);
    if (i < kViews) ads.showAdsByNative("u" + std::to_string(i), 862008, "layout", 0, 0, std::nullopt, views, views, views, std::nullopt);
    if (i % 10 == 0) runner.Frame();  // the main thread drains while the Java threads answer
  }
  ASSERT_TRUE(adverts().WaitDelivered(2 * kLoads + kViews, 60.0));
  ASSERT_TRUE(Settle([&] { return counter->successes + counter->failures == 2 * kLoads; }));
  SettleFrames(3);
  EXPECT_EQ(counter->successes, kLoads);
  EXPECT_EQ(counter->failures, kLoads);
  EXPECT_EQ(views->shown.load(), kViews);
  EXPECT_FALSE(counter->offMain);
}

TEST_F(JavaThreadsStressTest, TheLoopersAreMadeOnceWhicheverThreadAsksFirst) {
  for (int round = 0; round < 20; ++round) {
    engine::testing::Runner fresh;  // loopers not made yet
    engine::JavaThreads& threads = engine::JavaThreads::Current();
    std::atomic<int> ran{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> askers;
    for (int t = 0; t < 6; ++t)
      askers.emplace_back([&, t] {
        while (!go.load()) std::this_thread::yield();
        engine::JavaLooper& looper = t % 2 ? threads.worker() : threads.ui();
        looper.Post([&] { ++ran; });
      });
    go = true;
    for (auto& a : askers) a.join();
    threads.WaitIdle();
    EXPECT_EQ(ran.load(), 6);
  }
}

TEST_F(JavaThreadsStressTest, ARuntimeEndingWithAnswersInFlightStopsCleanly) {
  for (int round = 0; round < 5; ++round) {
    engine::testing::Runner fresh;
    android::AndroidDevice::Current().SetActivationDelay(0);
    auto counter = std::make_shared<Counter>();
    android::AdvertSwitches s;
    s.delaySeconds = 0.5;  // still pending when the runtime ends
    android::AndroidDevice::Current().adverts().SetSwitches(s);
    for (int i = 0; i < 50; ++i) Velmo::Velmo::Instance().Ads().Request_With_Callback(862001, counter);
  }
  SUCCEED() << "no thread outlived its runtime";
}

}  // namespace
