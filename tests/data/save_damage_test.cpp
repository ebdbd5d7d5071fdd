// Damaged save files: records read field by field, numbers out of range, last-good copies,
// hostile nesting, keys the game does not know, and what killed writes leave behind.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "DataTestSupport.h"
#include "data/GameDataSerializationManager.h"
#include "engine/storage/SaveFile.h"
#include "engine/testing/KillDuringWrite.h"
#include "engine/testing/LogCapture.h"

using namespace Korvane;

namespace {

// Damages save files on purpose and checks what the next start of the save manager makes of them.
// Typically a test writes a valid save through one manager, changes the text on disk, lets OnInit
// of a second manager read it, and compares values, log lines and files. What still reads is kept,
// what does not comes from the last-good copy or a default, and the damaged text is kept aside
// under another name. The last test kills a writer during its saves and checks that the two files
// it wrote still belong to the same save.
constexpr const char* kMain = "SECRET_UI_V1.es3";
constexpr const char* kSettings = "SECRET_Settings.es3";
constexpr const char* kVehicles = "SECRET_Vehicles.es3";
constexpr const char* kAssemble = "SECRET_AssembleItems.es3";

class SaveDamage : public ::testing::Test, public datatest::DataTest {
 protected:
  // A current save whose main file was written twice: the first write is its last-good copy.
  void WriteTwoSaves() {
    GameDataSerializationManager mgr;
    mgr.OnInit();
    // The levels 39 and 40 and the coins 7000 and 7777 tell the last-good copy from the current
    // file in later checks. Sound is off in both writes, so either settings file shows it, while a
    // default would be on.
    mgr.LifetimeDataCollector.SavedLevelIndex = 39;
    mgr.SetNumEarnedCoins(7000);
    mgr.UICaption.SoundOn = 0;
    ASSERT_TRUE(mgr.SaveToFile());
    mgr.LifetimeDataCollector.SavedLevelIndex = 40;
    mgr.SetNumEarnedCoins(7777);
    ASSERT_TRUE(mgr.SaveToFile());
  }
  // The main record as stored, with one edit of its JSON text.
  void EditMainRecord(const std::function<void(nlohmann::json&)>& edit) {
    // A stored entry wraps its data in type and value; the edit gets the inner record and the
    // wrapper stays valid. The text goes straight to the main file, so the last-good copy keeps
    // the earlier record.
    nlohmann::json root = SaveJson(kMain);
    edit(root["LifetimeData"]["value"]);
    data.WriteText(kMain, root.dump(2));
  }
  bool DamagedCopyOf(const std::string& file, const std::string& text) const {
    // The name goes on after ".damaged-", so it is matched by its start alone and the copy by its
    // exact text.
    for (const std::string& name : data.Entries())
      if (name.rfind(file + ".damaged-", 0) == 0 && data.ReadText(name) == text) return true;
    return false;
  }
};

TEST_F(SaveDamage, ARecordWithOneBadFieldKeepsEveryOtherField) {
  GameDataSerializationManager first;
  first.OnInit();
  first.LifetimeDataCollector.SavedLevelIndex = 40;
  first.SetNumEarnedCoins(7777);
  ASSERT_TRUE(first.SaveLifetimeData());
  // A number where a text belongs spoils one field while the JSON still parses, so the file as a
  // whole is not given up.
  EditMainRecord([](nlohmann::json& life) { life["SavedUserName"] = 12; });
  const std::string damaged = SaveText(kMain);
  engine::testing::LogCapture log;

  GameDataSerializationManager mgr;
  mgr.OnInit();
  EXPECT_EQ(mgr.LastVersion, 8);
  EXPECT_EQ(mgr.LifetimeDataCollector.SavedLevelIndex, 40);
  EXPECT_EQ(mgr.NumEarnedCoins(), 7777);
  EXPECT_EQ(mgr.UserName(), "You");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "field 'SavedUserName' is 12, not a text"));
  // Kept aside before the first write, which then cannot take the only copy.
  EXPECT_TRUE(DamagedCopyOf(kMain, damaged));
  ASSERT_TRUE(mgr.SaveLifetimeData());
  EXPECT_EQ(Stored(kMain, "LifetimeData").at("SavedLevelIndex"), 40);
  EXPECT_EQ(Stored(kMain, "LifetimeData").at("SavedNumEarnedCoins"), 7777);
  EXPECT_TRUE(DamagedCopyOf(kMain, damaged));
}

TEST_F(SaveDamage, AFieldNameWithAFlippedByteIsLoggedAndTakenFromTheLastGoodCopy) {
  WriteTwoSaves();
  EditMainRecord([](nlohmann::json& life) {
    // The renamed key gives two findings: the right name is missing and the wrong one is unknown.
    // The 7777 under the wrong name is not used, so the coins go back to 7000 while the level,
    // which still reads, stays at 40.
    life["SavedNumEarnedCoinz"] = life["SavedNumEarnedCoins"];
    life.erase("SavedNumEarnedCoins");
  });
  engine::testing::LogCapture log;
  GameDataSerializationManager mgr;
  mgr.OnInit();
  EXPECT_EQ(mgr.LifetimeDataCollector.SavedLevelIndex, 40);
  EXPECT_EQ(mgr.NumEarnedCoins(), 7000);  // the write before
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "field 'SavedNumEarnedCoins' is missing; taken from the last-good copy"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "field 'SavedNumEarnedCoinz' is not a field of the record"));
}

TEST_F(SaveDamage, NumbersOutOfRangeAreLoggedAndFallBack) {
  GameDataSerializationManager first;
  first.OnInit();
  EditMainRecord([](nlohmann::json& life) {
    // Four values leave their range in different ways; the balance level of 7 is within its own
    // and shows that a good neighbour is kept.
    life["SavedNumEarnedCoins"] = 1e20;
    // This is 2^32 + 5, which would turn into a believable level 5 if it were cut to 32 bits.
    life["SavedLevelIndex"] = 4294967301u;
    life["SavedPropertySpeedLevel"] = 60;
    life["SavedItemTankUsed"] = 2;
    life["SavedPropertyBalanceLevel"] = 7;
  });
  engine::SaveFile fixture(data.Path());
  fixture.Save("UICaption", CaptionData{2, 1, 1}, kSettings);
  // A bad use count is replaced by 0 and its record kept, but a record with a bad ID, such as the
  // -3 here or the 9 below, is dropped whole.
  data.WriteText(kVehicles, R"({"UnlockVehicleList": {"type": "List<SerializationVehicle>",
      "value": [{"ID": 1, "UseCount": -1}, {"ID": -3, "UseCount": 2}]}})");
  data.WriteText(kAssemble, R"({"UnlockAssembleItemList": {"type": "List<SerializationAssembleItem>",
      "value": [{"ID": 9}, {"ID": 6}]}})");
  engine::testing::LogCapture log;

  GameDataSerializationManager mgr;
  mgr.OnInit();
  const LifetimeData& d = mgr.LifetimeDataCollector;
  EXPECT_EQ(d.SavedNumEarnedCoins, 0);
  EXPECT_EQ(d.SavedLevelIndex, 0);
  EXPECT_EQ(d.SavedPropertySpeedLevel, 1);
  EXPECT_EQ(d.SavedItemTankUsed, 0);
  EXPECT_EQ(d.SavedPropertyBalanceLevel, 7);
  EXPECT_TRUE(log.Contains("field 'SavedNumEarnedCoins' is 1e+20, not a whole number from 0 to 2147483647"));
  EXPECT_TRUE(log.Contains("field 'SavedLevelIndex' is 4294967301"));
  EXPECT_TRUE(log.Contains("field 'SavedPropertySpeedLevel' is 60, not a whole number from 1 to 50"));
  // A stored 2 no longer reads as sound off but vibration on.
  EXPECT_TRUE(mgr.SoundOn());
  EXPECT_EQ(mgr.VehiclesSerialization.Records(), (std::vector<SerializationVehicle>{{1, 0}}));
  EXPECT_EQ(mgr.AssembleItemsSerialization.Records(), (std::vector<SerializationAssembleItem>{{6}}));
}

TEST_F(SaveDamage, OldLayoutValuesOutOfRangeFallBackToo) {
  engine::SaveFile fixture(data.Path());
  // Version 4 is one of those whose property levels and Sound value are carried over, so the
  // checks below see real fallbacks and not values that were ignored.
  fixture.Save("Version", std::int32_t{4}, kMain);
  fixture.Save("SavedLevelIndex", std::int32_t{12}, kMain);
  fixture.Save("SavedNumEarnedCoins", std::int32_t{-5}, kMain);
  fixture.Save("SavedPropertyStrengthLevel", std::int32_t{0}, kMain);
  fixture.Save("Sound", std::int32_t{7}, kSettings);
  engine::testing::LogCapture log;
  GameDataSerializationManager mgr;
  mgr.OnInit();
  EXPECT_EQ(mgr.LifetimeDataCollector.SavedLevelIndex, 12);
  EXPECT_EQ(mgr.NumEarnedCoins(), 0);
  // Property levels start at 1, so the fallback is 1 here and not 0 as for the coins.
  EXPECT_EQ(mgr.LifetimeDataCollector.SavedPropertyStrengthLevel, 1);
  EXPECT_TRUE(mgr.SoundOn());
  EXPECT_TRUE(log.Contains("'SavedNumEarnedCoins' in 'SECRET_UI_V1.es3' is -5, not from 0 to 2147483647"));
  EXPECT_TRUE(log.Contains("'Sound' in 'SECRET_Settings.es3' is 7"));
}

TEST_F(SaveDamage, ADamagedFileFallsBackToItsLastGoodCopy) {
  for (const char* file : {kMain, kSettings}) {
    SCOPED_TRACE(file);
    // Each round needs an empty folder, or the copies kept aside in the round before would still
    // be there to be found.
    for (const std::string& name : data.Entries()) std::filesystem::remove(data.Path() / name);
    WriteTwoSaves();
    // The text breaks off inside a string, as a write cut short would leave it.
    data.WriteText(file, "{\"LifetimeData\": {\"type\": \"Lif");
    engine::testing::LogCapture log;
    GameDataSerializationManager mgr;
    mgr.OnInit();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "its last-good copy is read"));
    EXPECT_EQ(mgr.LastVersion, 8);
    // The damaged file alone goes back by one write: level 39 if it is the main file, still 40 if
    // it is the settings.
    EXPECT_EQ(mgr.LifetimeDataCollector.SavedLevelIndex, std::string(file) == kMain ? 39 : 40);
    EXPECT_FALSE(mgr.SoundOn());
    EXPECT_TRUE(DamagedCopyOf(file, "{\"LifetimeData\": {\"type\": \"Lif"));
  }
}

TEST_F(SaveDamage, AHostileDeepKeyIsDamageAndUnknownKeysAreNotCarried) {
  WriteTwoSaves();
  nlohmann::json root = SaveJson(kMain);
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  std::string text = root.dump();
  // The nested value is put in as text, just before the closing brace, since dumping it as JSON
  // would itself recurse 100000 levels deep.
  text.insert(text.size() - 1, ", \"Extra\": " + deep);
  data.WriteText(kMain, text);

  GameDataSerializationManager mgr;
  mgr.OnInit();  // once crashed every start when written back
  // The record in the file still says 40; 39 shows that the whole file was given up for its
  // last-good copy.
  EXPECT_EQ(mgr.LifetimeDataCollector.SavedLevelIndex, 39);
  ASSERT_TRUE(mgr.SaveLifetimeData());

  // A shallow key the game does not know is read past and dropped by the next write.
  nlohmann::json settings = SaveJson(kSettings);
  settings["Junk"] = {{"type", "int"}, {"value", 3}};
  data.WriteText(kSettings, settings.dump());
  GameDataSerializationManager again;
  again.OnInit();
  // Sound is off in the saves, so this is a change and makes the manager write the settings.
  again.SetSoundOn(true);
  EXPECT_FALSE(SaveJson(kSettings).contains("Junk"));
  EXPECT_EQ(SaveJson(kMain).size(), 1u);
}

TEST_F(SaveDamage, AStartSweepsWhatKilledWritesLeft) {
  WriteTwoSaves();
  for (const char* left : {".SECRET_UI_V1.es3.tmp-Ab12Cd", ".SECRET_Vehicles.es3.last-good.tmp-link",
                           ".SECRET_GarageItems.es3.tmp-zzzzzz", "SECRET_Settings.es3.new"})
    data.WriteText(left, "{\"half");
  GameDataSerializationManager mgr;
  mgr.OnInit();
  for (const std::string& name : data.Entries()) {
    EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    EXPECT_EQ(name.find(".new"), std::string::npos) << name;
  }
  // The leftovers do not parse, so the right level also shows that none of them was read in place
  // of a save.
  EXPECT_EQ(mgr.LifetimeDataCollector.SavedLevelIndex, 40);
}

TEST_F(SaveDamage, AKillMidSaveLeavesTheGarageAndTheCoinsFromOneSave) {
  const int runs = engine::testing::KillDuringWrite::Runs(20);
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    for (const std::string& name : data.Entries()) std::filesystem::remove(data.Path() / name);
    const std::filesystem::path folder = data.Path();
    // Garage build progress and the coins paid for it, written as one set until killed.
    const std::optional<int> reported = engine::testing::KillDuringWrite::Run(
        [&folder](const std::function<void(int)>& report) {
          GameDataSerializationManager mgr;
          // The folder has to be set before OnInit, which already reads the saves there.
          mgr.SetSaveFolder(folder);
          mgr.OnInit();
          mgr.GarageItemsSerialization.UnlockGarageItem(5);
          // In each round the coins and the CoinPaid of item 5 reach the same number, as every
          // build pays 1. Both change in memory before the set is saved, so unequal numbers on
          // disk would mean files from two different saves.
          for (int coins = 1;; ++coins) {
            mgr.SetNumEarnedCoins(coins);
            mgr.GarageItemsSerialization.BuildGarageItem(5, 1, 0);
            if (!mgr.SaveFiles({GameDataSerializationManager::FileName_GarageItems,
                                GameDataSerializationManager::FileName}))
              return;
            // The report comes after the save has returned, so a kill between the two leaves the
            // disk one round ahead of the report.
            report(coins);
          }
        },
        1 + run % 3, static_cast<std::uint32_t>(run));
    ASSERT_TRUE(reported.has_value()) << "the writer ended by itself";

    GameDataSerializationManager mgr;
    mgr.OnInit();
    SerializationGarageItem item;
    if (!mgr.GarageItemsSerialization.GetGarageItem(5, item)) {
      EXPECT_EQ(*reported, 0);  // killed before its first save landed
      continue;
    }
    EXPECT_EQ(item.CoinPaid, mgr.NumEarnedCoins());
    // With 7 reported, the disk may hold 7 or 8; a 6 would be a save that was reported and then
    // lost.
    EXPECT_TRUE(mgr.NumEarnedCoins() == *reported || mgr.NumEarnedCoins() == *reported + 1);
  }
}

}  // namespace
