// The advert queue: posts from any thread run on the main thread in the next frame, in posting
// order; a nested post runs in the same drain; a throwing or missing action loses nothing; a
// delayed post follows game time.
#include <gtest/gtest.h>

#include <thread>

#include "AdsTestSupport.h"
#include "ads/AdTaskQueue.h"
#include "engine/core/Time.h"
#include "engine/java/JavaLooper.h"
#include "engine/testing/LogCapture.h"

namespace {

using Texts = std::vector<std::string>;

// Posts actions to the advert queue from the main thread and from a second one, then runs frames
// and looks at what ran, where and in which order. Three tests go through AdManager's static calls
// and the per-frame drain, while the cap test drains a queue of its own. Nothing runs at the
// moment of posting, so each test needs at least one frame or an explicit Drain.
class AdvertQueueTest : public ::testing::Test, public adstest::AdsWorld {};

TEST_F(AdvertQueueTest, PostsFromAnotherThreadRunOnTheMainThreadInOrder) {
  // The manager is created here on the main thread, before the poster thread first touches its
  // queue.
  AdManager::Instance();
  Texts ran;
  bool offMain = false;
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i)
      AdManager::PostAction([&, i] {
        if (engine::JavaLooper::CurrentThreadName() != "main") offMain = true;
        ran.push_back(std::to_string(i));
      });
  });
  poster.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs on the posting thread";
  runner.Frame();
  EXPECT_EQ(ran, (Texts{"0", "1", "2"}));
  EXPECT_FALSE(offMain);
}

TEST_F(AdvertQueueTest, NestedPostsRunInTheSameDrainAndFailuresLoseNothing) {
  engine::testing::LogCapture cap;
  AdManager::Instance();
  Texts ran;
  AdManager::PostAction([&] {
    ran.push_back("outer");
    AdManager::PostAction([&] { ran.push_back("nested"); });
  });
  AdManager::PostAction(nullptr);
  AdManager::PostAction([] { throw std::runtime_error("broken action"); });
  AdManager::PostAction([&] { ran.push_back("after"); });
  runner.Frame();
  // A nested post goes to the end of the queue, so "after" comes before it, yet it still runs in
  // this one frame. The null post is skipped, and the exception is caught and logged.
  EXPECT_EQ(ran, (Texts{"outer", "after", "nested"}));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "broken action"));
}

TEST_F(AdvertQueueTest, ADrainStopsAtItsCapAndGoesOnNextFrame) {
  AdTaskQueue queue;
  int ran = 0;
  // Each run posts itself again, so the queue never empties and Drain would not return without its
  // cap.
  std::function<void()> again = [&] {
    ++ran;
    queue.Post(again);
  };
  queue.Post(again);
  engine::testing::LogCapture cap;
  EXPECT_EQ(queue.Drain(), AdTaskQueue::kMaxActionsPerDrain);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "wait for the next frame"));
  EXPECT_FALSE(queue.Empty());
}

TEST_F(AdvertQueueTest, ADelayedPostWaitsForGameTime) {
  AdManager::Instance();
  bool ran = false;
  engine::Time::set_timeScale(0);
  AdManager::PostDelay([&] { ran = true; }, 0.5f);
  // 120 frames of 0.1 s would be 12 s, but a time scale of 0 adds nothing to game time.
  runner.Frames(120, 0.1);
  EXPECT_FALSE(ran) << "time stands still";
  engine::Time::set_timeScale(1);
  // Four frames reach 0.4 s of the 0.5 s delay; three more reach 0.7 s, which leaves room for
  // rounding.
  runner.Frames(4, 0.1);
  EXPECT_FALSE(ran);
  runner.Frames(3, 0.1);
  EXPECT_TRUE(ran);
}

}  // namespace
