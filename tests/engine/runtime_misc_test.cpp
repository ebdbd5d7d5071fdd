/*
 * Checks the engine clock, the cross-thread dispatcher, application-wide settings and the range
 * checks of float to int conversions. Tests that depend on runtime state create a Runner first and
 * advance it by hand, so the expected times follow from the frames given and not from the
 * machine's speed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include <cmath>
#include <limits>
#include "engine/testing/Runner.h"

using engine::Application;
using engine::testing::Runner;

TEST(TimeTest, ScaledUnscaledAndFrameCount) {
  Runner runner;
  runner.Frames(10, 0.1);
  EXPECT_NEAR(engine::Time::time(), 1.0f, 1e-4f);
  engine::Time::set_timeScale(0.5f);
  runner.Frames(10, 0.1);
  // The scale applies to time from now on: 1.0 s so far plus 10 frames of 0.1 s at half speed
  // gives 1.5 s, while the unscaled clock reaches 2.0 s.
  EXPECT_NEAR(engine::Time::time(), 1.5f, 1e-4f);
  EXPECT_NEAR(engine::Time::unscaledTime(), 2.0f, 1e-4f);
  EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 2.0f, 1e-4f);
  EXPECT_NEAR(engine::Time::deltaTime(), 0.05f, 1e-5f);
  EXPECT_EQ(engine::Time::frameCount(), 20);
  runner.AdvanceRealtime(5);
  EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 2.0f, 1e-4f) << "read at frame start";
  // A frame of zero length adds no time itself but samples the real clock again: 2 s plus the 5 s
  // advanced above gives 7 s.
  runner.Frame(0);
  EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 7.0f, 1e-4f);
}

TEST(TimeTest, EachRunnerStartsFresh) {
  {
    Runner a;
    engine::Time::set_timeScale(0.1f);
    a.Frames(3);
  }
  // The first runner has been destroyed by now, so its time scale and its three frames must not
  // show through here.
  Runner b;
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(engine::Time::frameCount(), 0);
}

TEST(DispatcherTest, ActionsPostedFromOtherThreadsRunOnTheNextFrameInOrder) {
  Runner runner;
  std::vector<int> order;
  std::thread t([&] {
    // Post is called off the main thread and merely queues. The vector needs no lock, because the
    // actions run later inside runner.Frame().
    for (int i = 0; i < 100; ++i) runner.runtime().dispatcher().Post([&order, i] { order.push_back(i); });
  });
  // Joining first makes sure all 100 actions are queued, so the empty list shows that none ran on
  // the posting thread.
  t.join();
  EXPECT_TRUE(order.empty());
  runner.Frame();
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
}

TEST(ApplicationTest, ReachabilityOverrideLanguageAndQuit) {
  Runner runner;
  Application::ForceInternetReachability(engine::NetworkReachability::NotReachable);
  EXPECT_EQ(Application::internetReachability(), engine::NetworkReachability::NotReachable);
  Application::ForceInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(Application::internetReachability(), engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(Application::LanguageFromLocale("zh_CN.UTF-8"), "Chinese");
  EXPECT_EQ(Application::LanguageFromLocale("pt_BR"), "Portuguese");
  // "C" names no language, so the result falls back to English.
  EXPECT_EQ(Application::LanguageFromLocale("C.UTF-8"), "English");
  EXPECT_FALSE(Application::IsQuitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::IsQuitRequested());
  engine::QualitySettings::set_maxQueuedFrames(-1);
  EXPECT_EQ(engine::QualitySettings::maxQueuedFrames(), -1);
}

TEST(ApplicationTest, DataPathComesFromXdgDataHome) {
  Runner runner;
  ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  // An empty path clears an explicit one, and the default is then built from XDG_DATA_HOME set
  // just above.
  Application::SetPersistentDataPath("");  // back to the default the executable uses
  EXPECT_EQ(Application::persistentDataPath(), "/tmp/xdg-test/giants");
  Application::SetPersistentDataPath("/tmp/explicit");
  EXPECT_EQ(Application::persistentDataPath(), "/tmp/explicit");
}

TEST(MathfTest, FloatToIntConversionsAreRangeChecked) {
  // Casting a float outside the int range is undefined behaviour in C++, so the functions clamp to
  // the nearest limit and map NaN to 0.
  EXPECT_EQ(engine::Mathf::FloorToInt(1e20f), std::numeric_limits<int>::max());
  EXPECT_EQ(engine::Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
  EXPECT_EQ(engine::Mathf::RoundToInt(std::nanf("")), 0);
  EXPECT_EQ(engine::Mathf::RoundToInt(2.5f), 2) << "rounds half to even";
  EXPECT_EQ(engine::Mathf::CeilToInt(1.2f), 2);
}
