// The level-scene choice: the A/B rewrite of the configuration switches, the scene group's
// precedence, the garage test read once, and the fallback lists without the services root.

#include <optional>

#include <gtest/gtest.h>

#include "core/flow/ABTestRewrite.h"
#include "engine/testing/LogCapture.h"
#include "spine_support.h"

namespace {

using Korvane::ABTestRewrite;

// Starts from default results, lets the setter change the few that matter, then rewrites for the
// given level. The lambdas passed in capture nothing, so they convert to this plain function
// pointer.
ABTestRewrite With(int level, void (*set)(ABTestRewrite::Results&)) {
  ABTestRewrite::Results r;
  set(r);
  return ABTestRewrite::From(level, r);
}

// The cases sit on both sides of each limit. Results -1 and 0 keep the protector through level 3,
// result 1 keeps it through level 9, and 2 or 7 turn it off already at level 0.
TEST(SpineRewrite, CollisionProtectorFollowsRoadBaseAndLevel) {
  struct Case {
    int roadBase, level;
    bool protector;
  } cases[] = {{-1, 0, true}, {-1, 3, true}, {-1, 4, false}, {0, 3, true},  {0, 4, false},
               {1, 9, true},  {1, 10, false}, {2, 0, false}, {7, 0, false}};
  for (const Case& c : cases) {
    ABTestRewrite::Results r;
    r.road_base = c.roadBase;
    EXPECT_EQ(ABTestRewrite::From(c.level, r).enableCollisionProtector, c.protector)
        << "road_base " << c.roadBase << " level " << c.level;
  }
}

TEST(SpineRewrite, EachResultSetsItsSwitch) {
  struct Case {
    int r;
    int artStyle;
    bool rotate, autoMove, weakness, follow, rank, fsAfterUI, assemble;
  } cases[] = {
      // r: art_style 2 -> 2, 0 -> 0, anything else 1
      {-1, 1, true, true, false, true, false, true, false},
      {0, 0, true, true, false, true, false, true, false},
      {1, 1, true, false, true, false, true, false, true},
      {2, 2, false, false, false, true, false, true, false},
  };
  for (const Case& c : cases) {
    ABTestRewrite::Results r;
    // One value goes into eight results at once, so each row of the table is the answer for a
    // single r. road_base and garage_test are left out: the protector has its own test, and the
    // garage switch must stay empty.
    r.session_order26 = r.car_operation = r.art_style = r.session_standard = r.camera_test = r.rank_list =
        r.ad_position = r.div_prop_assemble = c.r;
    ABTestRewrite w = ABTestRewrite::From(0, r);
    SCOPED_TRACE("r = " + std::to_string(c.r));
    EXPECT_EQ(w.artStyle, c.artStyle);
    EXPECT_EQ(w.enableVehicleRotate, c.rotate);
    EXPECT_EQ(w.enableCarOperationAutoMove, c.autoMove);
    EXPECT_EQ(w.enableStandardWeakness, c.weakness);
    EXPECT_EQ(w.enableFollowCamera, c.follow);
    EXPECT_EQ(w.enableRankList, c.rank);
    EXPECT_EQ(w.enableFSTimeShowAfterUI, c.fsAfterUI);
    EXPECT_EQ(w.enablePlayerAssemble, c.assemble);
    // Shares the assemble column because both switches turn on together, for result 1.
    EXPECT_EQ(w.enableHyperCasualControl, c.assemble);
    EXPECT_FALSE(w.enableGarageTest.has_value()) << "not asked, not written";
  }
}

// div_prop_assemble at 1 gives group 2 whatever session_order26 says. Without it, session_order26
// at 1 gives group 1, and everything else tried falls to group 0.
TEST(SpineRewrite, SceneGroupPrecedence) {
  EXPECT_EQ(With(0, [](auto& r) { r.div_prop_assemble = 1; r.session_order26 = 1; }).abIndex, 2);
  EXPECT_EQ(With(0, [](auto& r) { r.div_prop_assemble = 1; r.session_order26 = 0; }).abIndex, 2);
  EXPECT_EQ(With(0, [](auto& r) { r.div_prop_assemble = 0; r.session_order26 = 1; }).abIndex, 1);
  EXPECT_EQ(With(0, [](auto& r) { r.div_prop_assemble = -1; r.session_order26 = -1; }).abIndex, 0);
  EXPECT_EQ(With(0, [](auto& r) { r.garage_test = 1; }).enableGarageTest, std::optional<bool>(true));
  // An optional holding false is not the same as an empty one: false is written to the
  // configuration, empty leaves the switch as it was.
  EXPECT_EQ(With(0, [](auto& r) { r.garage_test = 0; }).enableGarageTest, std::optional<bool>(false));
}

class SpineSceneChoice : public spinetest::SpineWorld {};

// GetSubSceneName does two jobs: it returns the scene name and rewrites the configuration from the
// remote values. A changed parameter therefore shows in Config() only after the next call, which
// is why each group of checks follows one.
TEST_F(SpineSceneChoice, RemoteValuesPickTheGroupAndRewriteTheConfiguration) {
  android::AndroidDevice& ab = android::AndroidDevice::Current();
  EXPECT_EQ(gm->GetSubSceneName(0), "Level_A") << "no remote values: group 0";
  // Nothing matched: the weakness switch goes off, the protector stays for early levels.
  EXPECT_FALSE(Config().EnableStandardWeakness());
  EXPECT_TRUE(Config().EnableCollisionProtector());

  ab.SetABParam("session_order26", "two");
  ab.SetABParam("road_base", "two");
  ab.SetABParam("session_standard", "two");
  ab.SetABParam("camera_test", "two");
  ab.SetABParam("rank_list", "two");
  ab.SetABParam("ad_position", "two");
  EXPECT_EQ(gm->GetSubSceneName(0), "Level_B") << "session_order26 'two' is group 1";
  EXPECT_TRUE(Config().EnableVehicleRotate());
  EXPECT_TRUE(Config().EnableStandardWeakness());
  EXPECT_FALSE(Config().EnableFollowCamera());
  EXPECT_TRUE(Config().EnableRankList());
  EXPECT_FALSE(Config().EnableFSTimeShowAfterUI());
  EXPECT_TRUE(Config().EnableCarOperationAutoMove()) << "car_operation always answers 0";
  EXPECT_EQ(Config().ArtStyle(), 1) << "art_style always answers 1";
  // The fixture's table has two levels, so level 9 becomes 9 % 2 = 1, and the second entry of
  // group 1 is Level_A.
  EXPECT_EQ(gm->GetSubSceneName(9), "Level_A") << "the table wraps its levels";
  EXPECT_TRUE(Config().EnableCollisionProtector());
  // Called for its rewrite alone. road_base "two" keeps the protector up to level 9, so level 10
  // is the first without it.
  gm->GetSubSceneName(10);
  EXPECT_FALSE(Config().EnableCollisionProtector());

  ab.SetABParam("div_prop_assemble", "two");
  EXPECT_EQ(gm->GetSubSceneName(1), "Level_A") << "group 2 wins over group 1";
  EXPECT_TRUE(Config().EnablePlayerAssemble());
  EXPECT_TRUE(Config().EnableHyperCasualControl());
}

TEST_F(SpineSceneChoice, TheGarageTestIsReadOnTheFirstChoiceOnly) {
  EXPECT_FALSE(Config().EnableGarageTest());
  gm->GetSubSceneName(0);
  EXPECT_TRUE(Config().EnableGarageTest()) << "garage_test always answers 1";
  // Set against the remote answer on purpose: if the next choice read the garage test again, the
  // switch would flip back to true.
  Config().SetEnableGarageTest(false);
  gm->GetSubSceneName(1);
  EXPECT_FALSE(Config().EnableGarageTest());
}

TEST_F(SpineSceneChoice, TheDebugSwitchForcesTheAssemblyGroup) {
  ASSERT_TRUE(StepUntil([this] { return root->IsInitFinished(); }));
  // "one" leaves the assembly switch off, so when it turns on below, the debug option must be the
  // cause.
  android::AndroidDevice::Current().SetABParam("div_prop_assemble", "one");
  EXPECT_EQ(gm->GetSubSceneName(0), "Level_A");
  EXPECT_FALSE(Config().EnablePlayerAssemble());
  root->GameDebugMgr->Option_Div_Prop_Assemble = 1;
  // The name is not checked because groups 0 and 2 both hold Level_A at level 0. The switch is
  // what tells them apart.
  gm->GetSubSceneName(0);
  EXPECT_TRUE(Config().EnablePlayerAssemble());
}

// Built without the services root, so root stays null. Config(), Save() and SetLevels()
// dereference it and must not be called from these tests.
class SpineFallbackChoice : public spinetest::SpineWorld {
 protected:
  SpineFallbackChoice() : SpineWorld(false) {}
};

TEST_F(SpineFallbackChoice, WithoutTheRootTheGameManagersListsAnswer) {
  gm->scenes = {"a", "b", "c"};
  gm->sceneNames = {"Zero", "One", "Two"};
  // 7 % 3 = 1 picks "One". For -1, the C++ remainder is -1 as well, so the count has to be added
  // to land on index 2.
  EXPECT_EQ(gm->GetSubSceneName(7), "One");
  EXPECT_EQ(gm->GetSubSceneName(-1), "Two") << "a negative level wraps instead of reading out of range";
}

// With no scenes, the two names bound the index: 3 % 2 = 1 gives "One". With three scenes and two
// names, 2 % 2 = 0 gives "Zero". With no names there is nothing to pick, and the answer is an
// empty string.
TEST_F(SpineFallbackChoice, EmptyOrShortListsAreLoggedNotRead) {
  engine::testing::LogCapture cap;
  gm->scenes = {};
  gm->sceneNames = {"Zero", "One"};
  EXPECT_EQ(gm->GetSubSceneName(3), "One");
  gm->scenes = {"a", "b", "c"};
  EXPECT_EQ(gm->GetSubSceneName(2), "Zero") << "fewer names than scenes: the names bound the index";
  gm->sceneNames = {};
  EXPECT_EQ(gm->GetSubSceneName(0), "");
  // Three calls, three errors: a mismatch is reported even when a name could still be returned.
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 3);
}

}  // namespace
