// The unit cache: the built-in preload timeline and watcher, the remote configuration, the
// price pick, the refill after a show.
#include <gtest/gtest.h>

#include <map>

#include "AdsTestSupport.h"
#include "engine/core/Time.h"
#include "ads/VelmoTuCache.h"
#include "engine/java/JavaValue.h"
#include "engine/testing/LogCapture.h"

namespace {

using CacheTuType = VelmoTuCache::CacheTuType;
using Units = std::vector<int>;

class AdvertCacheTest : public ::testing::Test, public adstest::AdsWorld {
 protected:
  VelmoTuCache& cache() { return *VelmoTuCache::Instance(); }
  // Units the SDK was asked to load, in order.
  Units Loaded() {
    engine::JavaThreads::Current().WaitIdle();
    Units out;
    for (const auto& call : adverts().CallsOf("requestMaterialBySourceName"))
      out.push_back(engine::JavaArg<std::int32_t>(call.args, 0));
    return out;
  }
  // Steps game time in 0.1 s frames, noting when each unit's first load went out.
  void StepNoting(double seconds, std::map<int, double>& firstAt) {
    // The added 0.5 rounds the product to the nearest frame count before the cast cuts it off:
    // 64.0 s gives 640 frames.
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
      // Loads are read before the next frame, so a call sent in the previous frame is stamped with
      // that frame's time. A call sent in the very last frame is not noted.
      for (int unit : Loaded())
        if (!firstAt.count(unit)) firstAt[unit] = engine::Time::time();
      engine::JavaThreads::Current().WaitIdle();
      runner.Frame(0.1);
    }
  }
};

TEST_F(AdvertCacheTest, TheBuiltInQueuePreloadsInTimedGroupsAndTheWatcherSweepsLater) {
  fixedClock.Install();
  // Load times are taken from this clock, and the log line expected at the end carries this date
  // and hour, so it is set before Init.
  fixedClock.SetLocal(2026, 5, 1, 12);
  cache().Init();
  std::map<int, double> at;
  StepNoting(64.0, at);
  // The first four loads lie 0.8 s apart, and the second group starts 60.8 s after the fourth. The
  // tolerance of 0.15 s allows for one frame of 0.1 s.
  EXPECT_NEAR(at[862002], 0.0, 0.15);
  EXPECT_NEAR(at[862004], 0.8, 0.15);
  EXPECT_NEAR(at[862008], 1.6, 0.15);
  EXPECT_NEAR(at[862006], 2.4, 0.15);
  EXPECT_NEAR(at[862003], 63.2, 0.15);
  EXPECT_FALSE(at.count(862005));

  runner.Frames(3000, 0.1);  // to 364 s: the first sweeps reload nothing fresh
  const size_t before = Loaded().size();
  // Eight loads in all means the sweeps so far added none.
  EXPECT_EQ(before, 8u);
  // Setting the clock back makes every unit due.
  fixedClock.SetLocal(2026, 4, 30, 12);
  engine::testing::LogCapture cap;
  runner.Frames(60, 0.1);
  EXPECT_GE(Loaded().size(), before + 8);
  EXPECT_TRUE(cap.Contains("VelmoTuCache RewardAd 862002 refresh for time limit: lastTime 2026-05-01 12:"));
}

TEST_F(AdvertCacheTest, ARemoteConfigurationReplacesTheSetsAndABadOneKeepsTheBuiltIns) {
  device().SetABParam("cache_tu_configure", R"({"rewarded_tu":[7001,7002,7003]})");
  cache().Init();
  EXPECT_EQ(cache().GetCachedTuList(CacheTuType::reward), (Units{7001, 7002, 7003}));
  // A valid configuration replaces everything: kinds it does not name end up empty instead of
  // keeping their built-in units.
  EXPECT_TRUE(cache().GetCachedTuList(CacheTuType::interstitial).empty());
  EXPECT_TRUE(cache().GetCachedTuList(CacheTuType::splash).empty());
  EXPECT_TRUE(cache().CacheQueue().empty()) << "no post_queue: nothing is preloaded";
  EXPECT_EQ(adverts().CallsOf("createIncentiveSource").size(), 3u);

  // Covers text that is not JSON, a string where a list belongs, and an array at the top level.
  // Each gives no model at all, not a partly filled one.
  for (const char* bad : {"{not json", R"({"rewarded_tu":"7001"})", "[1,2]"}) {
    auto model = VelmoTuCache::ParseConfig(bad);
    EXPECT_FALSE(model.has_value()) << bad;
  }
  // Too many groups do not reject the configuration: the list is cut to kMaxQueueGroups and the
  // rest still counts.
  std::string big = R"({"post_queue":[)";
  for (int i = 0; i < 40; ++i) big += std::string(i ? "," : "") + "[1]";
  big += "]}";
  auto capped = VelmoTuCache::ParseConfig(big);
  ASSERT_TRUE(capped.has_value());
  EXPECT_EQ(capped->post_queue->size(), VelmoTuCache::kMaxQueueGroups);
}

TEST_F(AdvertCacheTest, AnUnparsableConfigurationKeepsTheBuiltInUnitsAndQueue) {
  device().SetABParam("cache_tu_configure", "{broken");
  engine::testing::LogCapture cap;
  cache().Init();
  EXPECT_EQ(cache().GetCachedTuList(CacheTuType::reward), (Units{862002, 862003}));
  EXPECT_EQ(cache().CacheQueue().size(), 2u);
  EXPECT_GE(cap.Count(engine::LogLevel::Error), 1);
}

TEST_F(AdvertCacheTest, ThePricePickOffersTheKindsUnitsAndAnswersOnlyALoadedOne) {
  engine::testing::LogCapture cap;
  EXPECT_EQ(cache().FindHighestEcpmTu(862001, {CacheTuType::reward}), 862001) << "nothing loaded";
  // The asked unit joins the candidates after the kind's own set. With nothing loaded it is also
  // the answer, so a caller still has a unit to load.
  EXPECT_TRUE(cap.Contains("参与比价的TU：862002,862003,862001;参与比价的类型：reward"));
  adverts().PutInCache(862003);
  adverts().SetEcpm(862003, 5.0);
  EXPECT_EQ(cache().FindHighestEcpmTu(862001, {CacheTuType::reward}), 862003);
  EXPECT_EQ(cache().FindHighestEcpmTu(0, {CacheTuType::reward}), 862003);
  // Asking with 0 adds no candidate; the semicolon right after 862003 tells this line from the
  // earlier one.
  EXPECT_TRUE(cap.Contains("参与比价的TU：862002,862003;"));
  EXPECT_EQ(cache().FindHighestEcpmTu(42, {CacheTuType::banner}), 42) << "an empty kind never asks the SDK";
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "VelmoTuCache TUCache not found cached TU!!!!"));
  // Popups are served from the native set.
  adverts().PutInCache(862008);
  adverts().SetEcpm(862008, 9.0);
  // Both kinds compete in one pick, and 9.0 for 862008 beats 5.0 for 862003.
  EXPECT_EQ(cache().FindHighestEcpmTu(862001, {CacheTuType::reward, CacheTuType::native_popup}), 862008);
}

TEST_F(AdvertCacheTest, ARefillForAUnitOutsideTheSetsLoadsTheKindOnly) {
  cache().Init();
  // Four seconds lie past the first group's last load at 2.4 s and well before the second group at
  // 63.2 s, so the queue adds nothing to the calls counted below.
  Step(4.0);  // the first group is under way
  engine::testing::LogCapture cap;
  engine::JavaThreads::Current().WaitIdle();
  adverts().ClearCalls();
  cache().TryCacheTu(862001, CacheTuType::reward);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "VelmoTuCache try cache TU 862001 failed for not in Cache Config List"));
  Step(2.0);
  EXPECT_EQ(Loaded(), (Units{862002, 862003}));
  EXPECT_FALSE(cache().FindTuType(862001).has_value());
  EXPECT_EQ(cache().FindTuType(862008), CacheTuType::native_short);
}

TEST_F(AdvertCacheTest, ALoadingUnitIsNotLoadedTwice) {
  // With no answer from the SDK the first load stays open, which the second request needs to run
  // into it.
  Switch([](android::AdvertSwitches& s) { s.callbackCopies = 0; });
  engine::testing::LogCapture cap;
  cache().CacheTu(862002, CacheTuType::reward);
  cache().CacheTu(862002, CacheTuType::reward);
  EXPECT_TRUE(cap.Contains("VelmoTuCache CacheTu 862002 _ reward is loading so do nothing."));
  EXPECT_EQ(Loaded().size(), 1u);
  // 62 frames of 0.5 s make 31 s, just past the 30 s limit.
  runner.Frames(62, 0.5);  // the loader's watchdog ends the load
  EXPECT_FALSE(cache().IsLoadingTu(862002));
}

}  // namespace
