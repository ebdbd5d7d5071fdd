// The unlock bands, stars, coins, rounds, ranks and rivals, as tables of cases; and the
// load-time profiles.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/GameObject.h"

using namespace Korvane;

namespace {

// Checks the progression answers of the root manager against tables of expected values, and the
// reports of the load profiles against a clock the test moves itself. The fixture writes small
// config tables, starts the root component in a frame and hands it a level query that reads the
// fixture's level, so a test sets level and then calls the methods that take no level. Progress is
// written as ID, start and delta; a start and delta that add up to 100, such as 50 and 50, count
// as completed. The profile test has its own runner and needs no root.
class ProgressionRules : public ::testing::Test, public datatest::DataTest {
 protected:
  ProgressionRules() {
    // Add-on rows in an order of our own, so "row k" is visible in the answers.
    std::string items = "Index,Item,Pos,Prefab,Icon,BG\r\n";
    // Index is 0 in every row, so that column cannot be the source of the different IDs the add-on
    // test expects.
    for (const char* name : {"Gun", "Shield", "Drill", "Wing", "Rocket", "Glove", "Shovel2", "Shovel"})
      items += std::string("0,") + name + ",Front,P,I,B\r\n";
    WriteResource("Korvane/Config/ConfigAssembleItems.csv", items);
    // A single name in the table makes a repeat unavoidable, which the rivals test relies on.
    WriteResource("Korvane/Config/ConfigOtherUserNames.csv", "Index,Name\r\n0,Solo\r\n");
    auto* object = engine::GameObject::Create("Services");
    root = object->AddComponent<KorvaneGameCommercializationManager>();
    root->SetCurrentLevelQuery([this] { return level; });
    runner.Frame();
    root->GameConfigMgr->LevelsConfig.ConfigEnvIcons.assign(3, engine::Sprite{});
  }
  ~ProgressionRules() override {
    // Profiles are reached through static calls and outlive the fixture; ending tags 0 to 3 keeps
    // one that a test left running from showing up in the next test.
    for (int tag = 0; tag < 4; ++tag) GameProfileManager::ProfileEnd(static_cast<GameProfileManager::ProfileTag>(tag));
  }

  KorvaneGameCommercializationManager* root = nullptr;
  int level = 0;
};

TEST_F(ProgressionRules, VehicleBands) {
  root->LockedVehicleIDs = {4, 6, 9};
  // From level 5 the locked list is walked in blocks of five levels: for level 29, 29 / 5 = 5 and
  // 5 % 3 = 2 pick ID 9, and 29 % 5 = 4 steps of 20 give a start of 80. Below level 5 the IDs 0
  // and 1 belong to fixed bands, as neither is in the list. In the band of three the last level
  // takes 34, so that the sum reaches 100.
  struct Case {
    int level;
    UnlockProgress expected;
  } cases[] = {{0, {0, 0, 50}},   {1, {0, 50, 50}},  {2, {1, 0, 33}},   {3, {1, 33, 33}},
               {4, {1, 66, 34}},  {5, {6, 0, 20}},   {7, {6, 40, 20}},  {9, {6, 80, 20}},
               {10, {9, 0, 20}},  {15, {4, 0, 20}},  {29, {9, 80, 20}}};
  for (const Case& c : cases) {
    EXPECT_EQ(root->GetLevelUnlockVehicleInfos(c.level), c.expected) << c.level;
    EXPECT_EQ(root->GetLevelUnlockVehicleID(c.level), c.expected.ID) << c.level;
    // The completed check has no level argument and asks the query, so the fixture's level has to
    // follow the case.
    level = c.level;
    EXPECT_EQ(root->IsUnlockVehicleProgressCompleted(), c.expected.IsCompleted()) << c.level;
  }
  int id = 0, start = 0, delta = 0;
  root->GetLevelUnlockVehicleInfos(4, id, start, delta);
  EXPECT_EQ((std::vector<int>{id, start, delta}), (std::vector<int>{1, 66, 34}));
  root->LockedVehicleIDs.clear();
  // With nothing locked, even level 1, which lies in a fixed band, gives ID -1 and no progress.
  EXPECT_EQ(root->GetLevelUnlockVehicleInfos(1), (UnlockProgress{-1, 0, 0}));
  level = 1;
  EXPECT_FALSE(root->IsUnlockVehicleProgressCompleted());
}

TEST_F(ProgressionRules, AddOnBands) {
  // Rows: Gun 4, Shield 0, Drill 6, Wing 3, Rocket 1, Glove 5, Shovel2 7, Shovel 2.
  root->LockedAssembleItemIDs = {2, 5};
  // The six levels from 14 have a step of 17, 100 / 6 rounded, so level 19 stands at 5 * 17 = 85
  // with 15 to go. Level 25 begins at 7 and not at 0, so level 37 is at 13 * 7 = 91 and adds 9.
  // From 38 the locked list takes turns with one whole item per level: 2, then 5.
  struct Case {
    int level;
    UnlockProgress expected;
  } cases[] = {{0, {4, 0, 100}},  {1, {0, 0, 50}},   {2, {0, 50, 50}},  {3, {6, 0, 33}},   {5, {6, 66, 34}},
               {6, {3, 0, 33}},   {8, {3, 66, 34}},  {9, {1, 0, 20}},   {13, {1, 80, 20}}, {14, {5, 0, 17}},
               {19, {5, 85, 15}}, {20, {7, 0, 20}},  {24, {7, 80, 20}}, {25, {2, 7, 7}},   {37, {2, 91, 9}},
               {38, {2, 0, 100}}, {39, {5, 0, 100}}};
  for (const Case& c : cases) {
    EXPECT_EQ(root->GetLevelUnlockAssembleItemInfos(c.level), c.expected) << c.level;
    EXPECT_EQ(root->GetLevelUnlockAssembleItemID(c.level), c.expected.ID) << c.level;
  }
  level = 2;
  EXPECT_TRUE(root->IsUnlockAssembleItemProgressCompleted());
  level = 1;
  EXPECT_FALSE(root->IsUnlockAssembleItemProgressCompleted());
  root->LockedAssembleItemIDs.clear();
  EXPECT_EQ(root->GetLevelUnlockAssembleItemInfos(2), (UnlockProgress{-1, 0, 0}));
}

TEST_F(ProgressionRules, TheRewardKindFollowsThePlayerAssembleSwitch) {
  // One list is filled and the other empty, so the two kinds of reward give opposite answers in
  // both checks. At level 1 the vehicle band stands at 50 + 50, completed; the empty add-on list
  // has nothing left to unlock and so no progress to complete.
  root->LockedVehicleIDs = {5};
  root->LockedAssembleItemIDs = {};
  level = 1;
  EXPECT_FALSE(root->IsAllRewardObjectsUnlock());
  EXPECT_TRUE(root->IsRewardObjectUnlockProgressCompleted());
  root->GameConfigMgr->SetEnablePlayerAssemble(true);
  EXPECT_TRUE(root->IsAllRewardObjectsUnlock());
  EXPECT_FALSE(root->IsRewardObjectUnlockProgressCompleted());
}

TEST_F(ProgressionRules, StarsCoinsAndRounds) {
  // The pairs stand on both sides of each bound: a ratio equal to the bound already earns the
  // star.
  const std::pair<float, StarScore> stars[] = {{0.49f, StarScore::Zero}, {0.5f, StarScore::One},
                                               {0.749f, StarScore::One}, {0.75f, StarScore::Two},
                                               {0.99f, StarScore::Two},  {1.0f, StarScore::Three}};
  for (auto [ratio, score] : stars) EXPECT_EQ(root->GetStarScore(ratio), score) << ratio;
  EXPECT_EQ(root->GetLevelEarnedCoinCount(3, 420), 870);
  EXPECT_EQ(root->GetLevelEarnedCoinCount(0, 0), 0);
  // Levels count from 0, so the boss is the last of each five: level % 5 == 4.
  for (int boss : {4, 9, 14}) EXPECT_TRUE(root->IsBossLevel(boss)) << boss;
  for (int normal : {0, 5, 10, 3}) EXPECT_FALSE(root->IsBossLevel(normal)) << normal;

  int from = -1, to = -1;
  // Five levels share an icon and the list wraps around: 17 / 5 = 3 and 3 % 3 = 0, followed by 1;
  // level 12 gives 2, followed by 0.
  root->GetEnvIconIndex(17, from, to);
  EXPECT_EQ((std::pair{from, to}), (std::pair{0, 1}));
  root->GetEnvIconIndex(12, from, to);
  EXPECT_EQ((std::pair{from, to}), (std::pair{2, 0}));
  level = 23;
  EXPECT_EQ(root->GetEnvironmentIndex(3), 1);
  EXPECT_EQ(root->GetEnvironmentIndex(0), 0);  // logged, no division by zero
  root->GameConfigMgr->LevelsConfig.ConfigEnvIcons.clear();
  // from still holds 2 from the call before, so the 0 shows that an empty icon list writes the
  // output too.
  root->GetEnvIconIndex(12, from, to);
  EXPECT_EQ((std::pair{from, to}), (std::pair{0, 0}));
}

TEST_F(ProgressionRules, RankGrowthAndNeighbours) {
  for (int i = 0; i < 30; ++i) {
    const int boss = root->GetRankIncreaseCount(15000, 4);
    const int normal = root->GetRankIncreaseCount(15000, 3);
    EXPECT_TRUE(boss >= 500 && boss <= 2000) << boss;
    EXPECT_TRUE(normal >= 50 && normal <= 100) << normal;
  }
  std::vector<int> ranks;
  // The list starts count / 2 below the rank, which is 98 for both 5 and 4; an even count has one
  // rank fewer above.
  root->GetRankNeighborUserRanks(100, 5, ranks);
  EXPECT_EQ(ranks, (std::vector<int>{98, 99, 100, 101, 102}));
  ranks.clear();
  root->GetRankNeighborUserRanks(100, 4, ranks);
  EXPECT_EQ(ranks, (std::vector<int>{98, 99, 100, 101}));
  // ranks is not cleared here: a count of 0 must leave the four entries of the call before.
  root->GetRankNeighborUserRanks(100, 0, ranks);
  EXPECT_EQ(ranks.size(), 4u);
}

TEST_F(ProgressionRules, RivalsAvoidRecentNamesAndTheCacheKeepsTheLast32) {
  std::vector<std::string> names;
  std::vector<engine::Sprite> flags;
  root->GetRankRandomOtherUserData(1, names, flags);
  EXPECT_EQ(names, (std::vector<std::string>{"Solo"}));
  names.clear();
  flags.clear();
  // Solo was handed out a moment ago, so the one name in the table comes back with a number
  // appended.
  root->GetRankRandomOtherUserData(1, names, flags);
  EXPECT_EQ(names, (std::vector<std::string>{"Solo001"}));
  EXPECT_EQ(flags.size(), 1u);

  // With the two calls above this makes 42 names, past the 32 the cache may hold.
  for (int i = 0; i < 40; ++i) {
    std::vector<std::string> one;
    root->GetRankRandomOtherUserData(1, one, flags);
  }
  EXPECT_EQ(root->CacheOtherUserNames.size(), 32u);
}

TEST(LoadProfiles, EndReportsOnceWithTheLevelText) {
  engine::testing::Runner runner;
  using Tag = GameProfileManager::ProfileTag;
  std::vector<std::pair<std::string, float>> reports;
  auto record = [&](const std::string& text, float seconds) { reports.emplace_back(text, seconds); };
  runner.Frame(1.0);
  // The clock stands at 1.0 here, but the report counts from the 0.25 passed in: ending at 3.0
  // gives 2.75 and not 2.0.
  GameProfileManager::ProfileBegin(Tag::To_Level_, 0.25f, record, 7, true);
  runner.Frame(2.0);
  GameProfileManager::ProfileEnd(Tag::To_Level_);
  GameProfileManager::ProfileEnd(Tag::To_Level_);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].first, "To_Level_7_Reload");
  EXPECT_NEAR(reports[0].second, 3.0f - 0.25f, 1e-4);

  GameProfileManager::ProfileBegin(Tag::To_Level_, 0, record, 12, false);
  // Two tags run at the same time; ending one must neither end nor report the other.
  GameProfileManager::ProfileBegin(Tag::PrivacyPolicy2Level_1, 0, nullptr);
  GameProfileManager::ProfileEnd(Tag::To_Level_);
  GameProfileManager::ProfileEnd(Tag::PrivacyPolicy2Level_1);  // no callback: silent
  EXPECT_EQ(reports.back().first, "To_Level_12_Load");
  EXPECT_EQ(reports.size(), 2u);

  GameProfileManager profiles;
  profiles.OnInit(false);
  EXPECT_FALSE(GameProfileManager::IsRunning(Tag::FirstBoost2Level_1));
  GameProfileManager::ProfileEnd(Tag::FirstBoost2Level_1);
  EXPECT_EQ(reports.size(), 2u);
}

}  // namespace
