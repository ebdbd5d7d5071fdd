// The A/B vocabulary: result indexes of the game's tests, the preset diversions and the typed
// remote parameters with their defaults and parse rules.
#include <gtest/gtest.h>

#include "SdkTestSupport.h"
#include "sdk/ABTestManager.h"
#include "sdk/KorvaneSDKManager.h"

namespace {

using Korvane::ABTest_DIV;
using Korvane::ABTest_DIV_Param;
using Korvane::KorvaneSDKManager;
using P = ABTest_DIV_Param;

// Test fixtures are built anew for each test, so every test starts with SdkWorld's cleared
// preferences and its own data folder.
class ABParamsTest : public ::testing::Test, public sdktest::SdkWorld {
 protected:
  mainland::ABTestManager& ab() { return *mainland::ABTestManager::Instance(); }
};

TEST_F(ABParamsTest, ResultIndexesOfTheGamesTests) {
  struct Case {
    P param;
    const char* text;
    int index;
  };
  // The index belongs to the parameter, not to the word: "one" is 2 for ad_start27 but 0 for
  // div_prop_assemble. Text a parameter does not know usually gives -1, and case counts ("One"
  // fails for road_base), yet garage_test expects 1 for an empty text and art_style 1 for "x". The
  // values cast from 14 and -1 must give -1 even with a word other parameters accept.
  for (const Case& c : {Case{P::level_up_test, "new", 1}, {P::level_up_test, "new0", -1},
                        {P::level_up_test, "control", 0}, {P::ad_start27, "one", 2}, {P::ad_start27, "two", 0},
                        {P::ad_start27, "three", 1}, {P::ad_start27, "", -1}, {P::car_speed, "two", 1},
                        {P::garage_test, "", 1}, {P::art_style, "x", 1}, {P::fs_first_test, "three", 0},
                        {P::car_operation, "two", 0}, {P::road_base, "three", 2}, {P::road_base, "One", -1},
                        {P::rank_list, "two", 1}, {P::rank_list, "three", -1}, {static_cast<P>(14), "one", -1},
                        {static_cast<P>(-1), "one", -1}, {P::div_prop_assemble, "one", 0}}) {
    // Names the failing row, since all rows share one EXPECT line. ParamName also runs for the
    // cast values 14 and -1, so it has to return usable text for those too.
    SCOPED_TRACE(std::string(KorvaneSDKManager::ParamName(c.param)) + " '" + c.text + "'");
    EXPECT_EQ(KorvaneSDKManager::GetABTestResult(c.param, c.text), c.index);
  }
}

TEST_F(ABParamsTest, ParameterTextsComeFromTheSdkWithTheEmptyDefault) {
  device().SetABParam("road_base", "two");
  EXPECT_EQ(KorvaneSDKManager::GetABTestResultStr(ABTest_DIV::DIV_ROAD_BASE18, P::road_base), "two");
  EXPECT_EQ(KorvaneSDKManager::GetABTestResultStr(ABTest_DIV::DIV_RANK_LIST, P::rank_list), "");
  // Triggered before Init, so it must come first in the list; Init then adds the five presets in
  // number order. Comparing whole vectors also catches a repeated or extra trigger.
  KorvaneSDKManager::TriggerDiversion(ABTest_DIV::DIV_RANK_LIST);
  ab().Init();
  EXPECT_EQ(device().TriggeredDiversions(),
            (std::vector<std::string>{"DIV_RANK_LIST", "DIV_PRESET_1", "DIV_PRESET_2", "DIV_PRESET_3", "DIV_PRESET_4",
                                      "DIV_PRESET_5"}));
}

TEST_F(ABParamsTest, WholeNumbersFallBackToTheirDefaultWhenTheyDoNotParse) {
  // The whole text has to be a number: spaces around it and a leading sign are accepted, but "2x"
  // and "1.5" give the default 2. 99999999999 is above the 32-bit limit of 2147483647 and must
  // also give 2, not a wrapped value.
  for (auto [text, expected] : {std::pair{"", 2}, {"2x", 2}, {"1.5", 2}, {" 7", 7}, {"-3 ", -3}, {"+4", 4},
                                {"99999999999", 2}}) {
    device().SetABParam("native_ad_start", text);
    EXPECT_EQ(ab().GetNativeStartLevel(), expected) << "'" << text << "'";
  }
  EXPECT_EQ(ab().ShowLevelNativeAdLimit(), 3) << "unset: the default";
  // Common float parsers accept "nan", but here it must give the default -1, because a NaN limit
  // would make every ordering comparison with a price false.
  for (auto [text, expected] : {std::pair{"abc", -1.0f}, {"0.25", 0.25f}, {"nan", -1.0f}}) {
    device().SetABParam("splash_limit_price", text);
    EXPECT_FLOAT_EQ(ab().GetSplashEcpmLimit(), expected) << text;
  }
}

TEST_F(ABParamsTest, FlagsAreTrueOnlyForExactlyOne) {
  // Flags compare the exact text, unlike the whole numbers above: "1 " is off, although "-3 "
  // parses there as -3.
  for (auto [text, on] : {std::pair{"1", true}, {"1 ", false}, {"true", false}, {"0", false}}) {
    device().SetABParam("nativefullscreen", text);
    EXPECT_EQ(ab().IsNativeBiJia(), on) << "'" << text << "'";
  }
  // Checks only that the two variants exclude each other for these values, not which value selects
  // which.
  for (const char* text : {"0", "1", "2", "3"}) {
    device().SetABParam("varnel_0329", text);
    EXPECT_FALSE(ab().IsTestVarnel1() && ab().IsTestVarnel2());
  }
  EXPECT_TRUE(ab().IsSwitchAdOpen());
}

TEST_F(ABParamsTest, ALevelFinishedInNoTimeReportsNoFrameRate) {
  KorvaneSDKManager::OnGameStarted(3);
  // No time has passed: an infinite rate made an integer is undefined (the sanitizer run
  // would stop here).
  KorvaneSDKManager::OnGameFinished(true, 0, 3);
  // Sixty frames pass without another OnGameStarted, so the second finish covers the case where
  // time has gone by. The test holds no expectations; it passes when both calls return.
  runner.Frames(60);
  KorvaneSDKManager::OnGameFinished(false, 1, 3);
}

}  // namespace
