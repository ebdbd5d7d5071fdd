// The network toast's rate limit: the first call always shows, then at most once per 3.5 s of
// game time.

#include <gtest/gtest.h>

#include "LaunchTestSupport.h"
#include "engine/core/Time.h"
#include "screens/GameUtil.h"

namespace {

using Korvane::GameUtil;

class NetworkToast : public ::testing::Test, public launchtest::LaunchTest {
 protected:
  // Steps game time on to `seconds` in small frames (a frame's delta is capped).
  void At(double seconds) {
    while (engine::Time::time() + 1e-4 < seconds) runner.Frame(0.05);
  }
};

TEST_F(NetworkToast, AFirstToastAtGameTimeZeroStillHoldsBackTheNext) {
  ASSERT_EQ(engine::Time::time(), 0.0f);
  GameUtil::ShowNetworkToast();
  EXPECT_EQ(GameUtil::NetworkToastCount(), 1);
  for (double t : {0.0, 1.0, 3.4}) {
    At(t);
    GameUtil::ShowNetworkToast();
    EXPECT_EQ(GameUtil::NetworkToastCount(), 1) << "at " << t << " s";
  }
  At(3.5);
  GameUtil::ShowNetworkToast();
  EXPECT_EQ(GameUtil::NetworkToastCount(), 2);
}

}  // namespace
