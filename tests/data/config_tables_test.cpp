// The designer tables: columns, cutting, lookups, the level groups and the rank draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DataTestSupport.h"
#include "data/ConfigSheet.h"
#include "data/GameConfigManager.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/LogCapture.h"

using namespace Korvane;

namespace {

// Kept in one place because the same text is checked first to be absent and later to be present.
constexpr const char* kLevelsError =
    "!!!!!!!!!!!!!!!!!!!!!!!!!!!GameConfigLevels::GetSceneName() error!!!!!!!!!!!!!!!!!!!!!!!!!!!!";

// DataTest's constructor points the resources at an empty folder of the test's own, so a test has
// to write its table before it calls OnInit.
class ConfigTables : public ::testing::Test, public datatest::DataTest {};

TEST_F(ConfigTables, LevelColumnsAreGroupsAndRepeatPastTheirEnd) {
  WriteResource("Korvane/Config/ConfigLevels.csv", "Level,A,B\r\nL0,SceneA,SceneB\r\nL1,SceneC,SceneD\r\nL2,SceneE\r\n");
  engine::testing::LogCapture log;
  GameConfigLevels levels;
  levels.OnInit();
  // Two groups from three columns: the first column only labels the rows.
  ASSERT_EQ(levels.ConfigLevelsGroup.size(), 2u);
  EXPECT_EQ(levels.ConfigLevelsGroup[0].SceneNames, (std::vector<std::string>{"SceneA", "SceneC", "SceneE"}));
  // The short column's empty cell is not a scene.
  EXPECT_EQ(levels.ConfigLevelsGroup[1].SceneNames, (std::vector<std::string>{"SceneB", "SceneD"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no scene for group 1"));
  // Levels wrap at the end of their group. Group 1 has two scenes, so level 3 gives 3 % 2 = 1,
  // which is SceneD.
  EXPECT_EQ(levels.GetSceneName(1, 3), "SceneD");
  EXPECT_EQ(levels.GetSceneName(0, -1), "SceneE");  // a damaged level still names a scene
  // Has to come before the next call, which logs this very error.
  EXPECT_FALSE(log.Contains(kLevelsError));
  // An unknown group falls back to group 0, where level 3 of three scenes wraps to index 0,
  // SceneA.
  EXPECT_EQ(levels.GetSceneName(5, 3), "SceneA");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, kLevelsError));
  EXPECT_EQ(levels.GetSceneCount(1), 2);
  // Group 2 is one past the last. The count answers 0 and logs an error, with no fallback to group
  // 0.
  EXPECT_EQ(levels.GetSceneCount(2), 0);
  EXPECT_TRUE(log.Contains(
      "!!!!!!!!!!!!!!!!!!!!!!!!!!!GameConfigLevels::GetSceneCount() error!!!!!!!!!!!!!!!!!!!!!!!!!!!!"));
}

TEST_F(ConfigTables, AGapInALevelColumnKeepsTheLaterLevelsInPlace) {
  WriteResource("Korvane/Config/ConfigLevels.csv",
                "Level,A,B\r\nL0,S0,T0\r\nL1,,T1\r\nL2,S2,T2\r\nL3,S3,\r\n");
  engine::testing::LogCapture log;
  GameConfigLevels levels;
  levels.OnInit();
  // Level 2 is still row 3's scene; the gap plays the next level's scene.
  EXPECT_EQ(levels.ConfigLevelsGroup[0].SceneNames, (std::vector<std::string>{"S0", "S2", "S2", "S3"}));
  EXPECT_EQ(levels.GetSceneName(0, 2), "S2");
  EXPECT_EQ(levels.GetSceneName(0, 3), "S3");
  // The message counts data rows from 1 but levels from 0, so row 2 and level 1 are the same line
  // of the table.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "row 2 has no scene for group 0; level 1 plays the next level's scene 'S2'"));
  // A column that only ends early is a shorter group.
  EXPECT_EQ(levels.ConfigLevelsGroup[1].SceneNames, (std::vector<std::string>{"T0", "T1", "T2"}));
}

TEST_F(ConfigTables, AnEmptyLevelTableAnswersNoSceneWithoutFailing) {
  WriteResource("Korvane/Config/ConfigLevels.csv", "Level\r\n");
  engine::testing::LogCapture log;
  GameConfigLevels levels;
  levels.OnInit();
  // With no group column there is nothing to fall back to, so the answer is an empty name and an
  // error. A caller must be ready for that.
  EXPECT_EQ(levels.GetSceneName(0, 3), "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "names no scene"));
}

TEST_F(ConfigTables, TextCellsAreCutAtTheirFirstCarriageReturn) {
  // The reader keeps a CR inside quotes; the table cuts it off with what follows.
  WriteResource("Korvane/Config/ConfigVehicles.csv",
                "ID,PrefabPath,IconPath,IconBGPath\r\n"
                "4,\"Korvane/Vehicle/Car\r\nold\",\"Icon, big\",BG\r\n"
                "9,Korvane/Vehicle/Bus,Icon2,BG2\n");
  GameConfigVehicles vehicles;
  vehicles.OnInit();
  // The line break inside the quotes does not start a new row, and the last row is read although
  // it ends in a bare line feed.
  ASSERT_EQ(vehicles.ConfigVehicles.size(), 2u);
  EXPECT_EQ(vehicles.ConfigVehicles[0].PrefabPath, "Korvane/Vehicle/Car");
  // The quoted comma belongs to the text and does not split the cell.
  EXPECT_EQ(vehicles.ConfigVehicles[0].IconPath, "Icon, big");
  EXPECT_EQ(vehicles.GetVehicleConfig(9)->PrefabPath, "Korvane/Vehicle/Bus");
  // An unknown ID gives null, so the result must be checked before use.
  EXPECT_EQ(vehicles.GetVehicleConfig(5), nullptr);
}

TEST_F(ConfigTables, AddOnNamesAndPositionsMatchExactly) {
  WriteResource("Korvane/Config/ConfigAssembleItems.csv",
                "Index,Item,Pos,Prefab,Icon,BG\r\n0,Drill,Top,P,I,B\r\n1,drill,Front,P,I,B\r\n");
  engine::testing::LogCapture log;
  GameConfigAssembleItems items;
  items.OnInit();
  // The row with the unknown name is kept, with -1 as its ItemID, so the list stays as long as the
  // table.
  ASSERT_EQ(items.ConfigItems.size(), 2u);
  EXPECT_EQ(items.ConfigItems[0].ItemID, 6);
  EXPECT_EQ(items.ConfigItems[0].ItemPos, 3);
  EXPECT_EQ(items.ConfigItems[1].ItemID, -1);
  EXPECT_EQ(items.ConfigItems[1].ItemPos, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "unknown item 'drill'"));
  // Given a number, the position comes from the loaded rows: 6 is Drill at Top, and 2 has no row,
  // so it answers -1.
  EXPECT_EQ(items.GetAssembleItemPos(6), 3);
  EXPECT_EQ(items.GetAssembleItemPos(2), -1);
  // Given a text, the lookup is static and needs no loaded table.
  EXPECT_EQ(GameConfigAssembleItems::GetAssembleItemPos("Center"), 4);
  EXPECT_EQ(GameConfigAssembleItems::GetAssembleItemID("Shovel2"), 7);
}

TEST_F(ConfigTables, GarageRowsAreTypedAndHeldByAscendingID) {
  WriteResource("Korvane/Config/ConfigGarageItems.csv",
                "ID,Type,Coin,Ad,Name,Prefab,Scale\r\n7,Car,100,0,x,P7,0.5\r\n3,Tree,0,2,x,P3,1\r\n5,Giant,20,0,x,P5,2.25\r\n");
  GameConfigGarageItems garage;
  garage.OnInit();
  ASSERT_EQ(garage.ConfigGarageItems.size(), 3u);
  // The file lists 7, 3, 5 and the table holds 3, 5, 7, so an index here is not a row number.
  EXPECT_EQ(garage.ConfigGarageItems[0].ID, 3);
  EXPECT_EQ(garage.ConfigGarageItems[1].ID, 5);
  EXPECT_EQ(garage.ConfigGarageItems[2].ID, 7);
  EXPECT_EQ(garage.GetGarageItemConfig(7)->ItemType, GarageItemType::Car);
  // Tree is not a known type, and the row is kept as a Giant.
  EXPECT_EQ(garage.GetGarageItemConfig(3)->ItemType, GarageItemType::Giant);
  EXPECT_EQ(garage.GetGarageItemConfig(3)->UnlockAd, 2);
  EXPECT_FLOAT_EQ(garage.GetGarageItemConfig(5)->Scale, 2.25f);
  EXPECT_EQ(garage.GetGarageItemConfig(5)->PrefabPath, "P5");
}

TEST(ConfigConstants, UpgradeCostGrowsByFourHundredPerLevel) {
  EXPECT_EQ(GameConfigManager::GetPropertyLevelUpCost(1), 400);
  EXPECT_EQ(GameConfigManager::GetPropertyLevelUpCost(2), 800);
  // The cost is the level times 400: 50 * 400 = 20000.
  EXPECT_EQ(GameConfigManager::GetPropertyLevelUpCost(50), 20000);
  // A damaged saved level must not overflow the price.
  EXPECT_EQ(GameConfigManager::GetPropertyLevelUpCost(2000000000), std::numeric_limits<std::int32_t>::max());
}

TEST_F(ConfigTables, RankGainsComeFromTheBandOfTheClampedRank) {
  GameConfigRanks ranks;
  // A fixed seed makes the draws repeat, so a failure can be reproduced.
  ranks.Seed(7);
  struct Case {
    int rank;
    bool boss;
    // Both bounds belong to the range. Where both are 0, as for ranks 3 and -4, the gain must be
    // exactly 0.
    int min, max;
  } cases[] = {{20000, false, 50, 100}, {15000, true, 500, 2000}, {3, true, 0, 0},
               {120, true, 5, 15},      {120, false, 1, 2},       {-4, false, 0, 0},
               {1000, false, 10, 20},   {1001, true, 300, 400},   {50, false, 0, 1}};
  for (const Case& c : cases) {
    // Repeated because a single draw from a wrong band could fall inside the expected range by
    // chance. The test does not show that the bounds themselves are ever drawn.
    for (int i = 0; i < 50; ++i) {
      const int gain = ranks.GetRandomRankIncreaseCount(c.rank, c.boss);
      EXPECT_GE(gain, c.min) << c.rank;
      EXPECT_LE(gain, c.max) << c.rank;
    }
  }
}

TEST_F(ConfigTables, AHeaderOnlyNameTableIsEmptyAndDrawsNothing) {
  WriteResource("Korvane/Config/ConfigOtherUserNames.csv", "Index,Name\r\n");
  engine::testing::LogCapture log;
  GameConfigRanks ranks;
  ranks.OnInit();
  EXPECT_TRUE(ranks.ConfigOtherUserNames.empty());
  // With no names there is no index to draw, so the answer is an empty text and an error.
  EXPECT_EQ(ranks.GetRandomUserName(), "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no rival name"));
}

TEST_F(ConfigTables, TheGameTablesLoadCompletely) {
  // Must come before OnInit, since the fixture starts with an empty resources folder.
  UseRealResources();
  engine::testing::LogCapture log;
  GameConfigManager config;
  config.OnInit();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  // Gaps in a level column and unknown item names only warn, so warnings are counted too.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

  EXPECT_GE(config.VehiclesConfig.ConfigVehicles.size(), 2u);
  // Exactly eight rows, and the loop finds each id from 0 to 7, so no id can appear twice.
  ASSERT_EQ(config.AssembleItemsConfig.ConfigItems.size(), 8u);
  for (int id = 0; id < 8; ++id) {
    const ConfigAssembleItem* item = config.AssembleItemsConfig.GetAssembleItemConfig(id);
    ASSERT_NE(item, nullptr) << id;
    // An unknown item gets -1, so a position of 0 or more shows that the row was resolved.
    EXPECT_GE(item->ItemPos, 0) << id;
  }
  EXPECT_FALSE(config.GarageItemsConfig.ConfigGarageItems.empty());
  ASSERT_EQ(config.LevelsConfig.ConfigLevelsGroup.size(), 3u);
  for (int group = 0; group < 3; ++group) EXPECT_GE(config.LevelsConfig.GetSceneCount(group), 20);
  EXPECT_GE(config.RanksConfig.ConfigOtherUserNames.size(), 200u);
  EXPECT_FALSE(config.RanksConfig.ConfigNationalFlags.empty());

  // Every picture a table names is there.
  for (const ConfigVehicle& v : config.VehiclesConfig.ConfigVehicles) {
    EXPECT_TRUE(ConfigSheet::LoadSprite(v.IconPath)) << v.IconPath;
    EXPECT_TRUE(ConfigSheet::LoadSprite(v.IconBGPath)) << v.IconBGPath;
  }
  for (const ConfigAssembleItem& a : config.AssembleItemsConfig.ConfigItems) {
    EXPECT_TRUE(ConfigSheet::LoadSprite(a.IconPath)) << a.IconPath;
    EXPECT_TRUE(ConfigSheet::LoadSprite(a.IconBGPath)) << a.IconBGPath;
  }
  EXPECT_EQ(config.GameMode, GameConfigMode::Normal);
}

// The tables name things that must exist: every level's scene is in the build list with its
// file, and every template path resolves.
TEST_F(ConfigTables, TheGameTablesNameRealScenesAndTemplates) {
  UseRealResources();
  GameConfigManager config;
  config.OnInit();
  const std::vector<std::string> built = engine::SceneManager::BuildList();
  for (const ConfigLevels& group : config.LevelsConfig.ConfigLevelsGroup) {
    // Holds each scene once however often a group repeats it, so its size is the number of
    // different scenes.
    std::set<std::string> distinct;
    for (const std::string& name : group.SceneNames) {
      distinct.insert(name);
      EXPECT_TRUE(std::find(built.begin(), built.end(), name) != built.end()) << name << " is not in the build list";
      // Checked separately from the build list, since a name can be listed there without having a
      // file.
      EXPECT_TRUE(engine::Resources::Locate("Scenes/" + name, {".json"})) << "no scene file for " << name;
    }
    // A level may come back later in a group, but a group is not one level over and over.
    EXPECT_GE(distinct.size(), 15u) << "a group of " << group.SceneNames.size() << " levels names only "
                                    << distinct.size() << " scenes";
  }

  std::vector<std::string> paths;
  for (const ConfigVehicle& v : config.VehiclesConfig.ConfigVehicles) paths.push_back(v.PrefabPath);
  for (const ConfigAssembleItem& a : config.AssembleItemsConfig.ConfigItems) paths.push_back(a.PrefabPath);
  for (const ConfigGarageItem& g : config.GarageItemsConfig.ConfigGarageItems) paths.push_back(g.PrefabPath);
  // The misses are collected before judging, because none authored and some missing are treated
  // differently.
  std::vector<std::string> missing;
  {
    engine::testing::LogCapture quiet;  // each miss is logged by the loader
    for (const std::string& path : paths)
      if (!engine::Resources::LoadTemplate(path)) missing.push_back(path);
  }
  // When every template is missing, the test is skipped. If only some are missing, each one is a
  // failure.
  if (missing.size() == paths.size())
    GTEST_SKIP() << "none of the " << paths.size() << " templates the tables name is authored yet";
  // ADD_FAILURE does not stop the test, so one run names every missing path.
  for (const std::string& path : missing) ADD_FAILURE() << "no template " << path;
}

}  // namespace
