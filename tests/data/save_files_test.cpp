// The five save files: first launch, current saves, migration from every older layout,
// unknown versions, damaged files and interrupted replacements.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/GameDataSerializationManager.h"
#include "engine/storage/SaveFile.h"
#include "engine/storage/SaveTransaction.h"
#include "engine/testing/LogCapture.h"

using namespace Korvane;
using datatest::kSaveFiles;

namespace {

// Checks what the save manager reads, rewrites or leaves alone when it starts on different save
// folders. A test lays out files through the fixture's SaveFile or as raw text, runs OnInit and
// compares the values in memory with the files on disk; many start a second manager to see that
// the result lasts. A current or newer save is read without a write, an older one is rewritten in
// the current layout, and a set of files changes as a whole or not at all. The last tests cover
// the switches, the coin event and the lists.
constexpr const char* kMain = "SECRET_UI_V1.es3";
constexpr const char* kSettings = "SECRET_Settings.es3";
constexpr const char* kVehicles = "SECRET_Vehicles.es3";
constexpr const char* kGarage = "SECRET_GarageItems.es3";
constexpr const char* kAssemble = "SECRET_AssembleItems.es3";

class SaveFiles : public ::testing::Test, public datatest::DataTest {
 protected:
  // data comes from a base class and is therefore built before this member, which needs its path.
  engine::SaveFile fixture{data.Path()};

  // Names and contents go in together, so comparing two of these maps finds a changed byte and
  // also a file that was added or removed, such as a copy kept aside.
  std::map<std::string, std::string> AllFiles() const {
    std::map<std::string, std::string> out;
    for (const std::string& name : data.Entries()) out[name] = data.ReadText(name);
    return out;
  }
  // Looks for what the current layout has and for what an older one would leave behind: Version in
  // the main file, Sound in the settings, and staged .new files. It takes the manager that wrote
  // the files, since the stored level and sound are compared with its memory.
  void ExpectCurrentLayout(const GameDataSerializationManager& mgr) const {
    // A failed ASSERT leaves this helper but not the calling test: the reads below are skipped for
    // a file that does not exist, and the test goes on.
    for (const char* name : kSaveFiles) ASSERT_TRUE(SaveExists(name)) << name;
    EXPECT_FALSE(SaveJson(kMain).contains("Version"));
    EXPECT_EQ(Stored(kMain, "LifetimeData").at("SavedVersion"), 8);
    EXPECT_EQ(Stored(kMain, "LifetimeData").at("SavedLevelIndex"), mgr.LifetimeDataCollector.SavedLevelIndex);
    EXPECT_FALSE(SaveJson(kSettings).contains("Sound"));
    EXPECT_EQ(Stored(kSettings, "UICaption").at("SoundOn"), mgr.UICaption.SoundOn);
    EXPECT_TRUE(SaveJson(kVehicles).contains("UnlockVehicleList"));
    EXPECT_TRUE(SaveJson(kGarage).contains("UnlockGarageItemList"));
    EXPECT_TRUE(SaveJson(kAssemble).contains("UnlockAssembleItemList"));
    for (const std::string& name : data.Entries()) EXPECT_EQ(name.find(".new"), std::string::npos) << name;
  }
};

TEST_F(SaveFiles, AFirstLaunchWritesAllFiveWithTheDefaults) {
  GameDataSerializationManager mgr;
  mgr.OnInit();
  // LastVersion is the version found on disk, not the one written: it is 0 here although the
  // record just stored says 8.
  EXPECT_EQ(mgr.LastVersion, 0);
  ExpectCurrentLayout(mgr);
  const auto life = Stored(kMain, "LifetimeData");
  EXPECT_EQ(life.at("SavedFristEnterGame"), 1);
  EXPECT_EQ(life.at("SavedLevelAttemptCount"), 1);
  EXPECT_EQ(life.at("SavedPropertyStrengthLevel"), 1);
  EXPECT_EQ(life.at("SavedPropertySpeedLevel"), 1);
  EXPECT_EQ(life.at("SavedPropertyBalanceLevel"), 1);
  EXPECT_EQ(life.at("SavedUserName"), "You");
  EXPECT_EQ(life.at("SavedUserRank"), 15000);
  EXPECT_EQ(Stored(kSettings, "UICaption"), (nlohmann::json{{"SoundOn", 1}, {"MusicOn", 1}, {"VibrationOn", 1}}));
  EXPECT_TRUE(Stored(kVehicles, "UnlockVehicleList").empty());
}

TEST_F(SaveFiles, ACurrentSaveIsReadAndNothingIsWritten) {
  LifetimeData life;
  life.SavedVersion = 8;
  life.SavedLevelIndex = 17;
  life.SavedNumEarnedCoins = 4321;
  fixture.Save("LifetimeData", life, kMain);
  fixture.Save("UICaption", CaptionData{0, 1, 0}, kSettings);
  fixture.Save("UnlockVehicleList", std::vector<SerializationVehicle>{{0, 3}, {2, 1}}, kVehicles);
  fixture.Save("UnlockAssembleItemList", std::vector<SerializationAssembleItem>{{4}}, kAssemble);
  // No garage file was laid out, so comparing with this map also shows that a start on a current
  // save does not create one.
  const auto before = AllFiles();

  GameDataSerializationManager mgr;
  mgr.OnInit();
  EXPECT_EQ(mgr.LastVersion, 8);
  EXPECT_EQ(mgr.LifetimeDataCollector, life);
  EXPECT_FALSE(mgr.SoundOn());
  EXPECT_FALSE(mgr.VibrationOn());
  EXPECT_EQ(mgr.VehiclesSerialization.UnlockCount, 2);
  EXPECT_TRUE(mgr.AssembleItemsSerialization.Has(4));
  EXPECT_EQ(AllFiles(), before);
}

// Old layouts: single values in the main file under "Version", later the record; the
// settings as "Sound" and "Vibration" until version 7.
struct OldLayout {
  int version;
  // The test puts the same single values and lists on disk for each version, so a false flag means
  // that the value is there and has to be ignored. For version 1 a strength of 7 is stored, and 1,
  // the default, is expected.
  bool expectProperties, expectTankPlane, expectGarageUsed, expectOldSettings, expectGarageList;
};

// SaveFiles is already a Test, so WithParamInterface adds the parameter without a second Test
// base.
class Migration : public SaveFiles, public ::testing::WithParamInterface<OldLayout> {};

TEST_P(Migration, KeepsWhatTheVersionHeldAndRewritesTheCurrentLayout) {
  const OldLayout& v = GetParam();
  // Up to version 5 the main file holds loose keys with Version among them; from version 6 it
  // holds one record that carries its own version.
  if (v.version <= 5) {
    fixture.Save("Version", std::int32_t{v.version}, kMain);
    // None of these equals the value of a fresh save, so a default in the checks below means that
    // the stored value was not used.
    for (auto [key, value] : {std::pair{"SavedFristEnterGame", 0}, {"SavedLevelIndex", 12}, {"SavedLevelAttemptCount", 3},
                              {"SavedNumEarnedCoins", 900}, {"SavedPropertyStrengthLevel", 7},
                              {"SavedPropertySpeedLevel", 8}, {"SavedPropertyBalanceLevel", 9},
                              {"SavedItemTankUsed", 1}, {"SavedItemPlaneUsed", 1}, {"SavedGarageUsed", 1}})
      fixture.Save(key, std::int32_t{value}, kMain);
  } else {
    LifetimeData life;
    life.SavedVersion = v.version;
    life.SavedFristEnterGame = 0;
    life.SavedLevelIndex = 12;
    life.SavedLevelAttemptCount = 3;
    life.SavedNumEarnedCoins = 900;
    life.SavedPropertyStrengthLevel = 7;
    life.SavedPropertySpeedLevel = 8;
    life.SavedPropertyBalanceLevel = 9;
    life.SavedItemTankUsed = life.SavedItemPlaneUsed = life.SavedGarageUsed = 1;
    life.SavedUserRank = 0;  // older saves knew no rank
    fixture.Save("LifetimeData", life, kMain);
  }
  fixture.Save("Sound", std::int32_t{0}, kSettings);
  fixture.Save("Vibration", std::int32_t{0}, kSettings);
  // Version 7 gets the settings record besides the loose keys; both say that sound and vibration
  // are off.
  if (v.version == 7) fixture.Save("UICaption", CaptionData{0, 1, 0}, kSettings);
  fixture.Save("UnlockVehicleList", std::vector<SerializationVehicle>{{0, 2}, {3, 5}}, kVehicles);
  fixture.Save("UnlockGarageItemList", std::vector<SerializationGarageItem>{{5, true, 10, 1}}, kGarage);
  // Written although none of these versions may bring add-ons along: the count of 0 below checks
  // that the list is left out of the migrated save.
  fixture.Save("UnlockAssembleItemList", std::vector<SerializationAssembleItem>{{2}}, kAssemble);

  GameDataSerializationManager mgr;
  mgr.OnInit();
  const LifetimeData& d = mgr.LifetimeDataCollector;
  EXPECT_EQ(mgr.LastVersion, v.version);
  EXPECT_EQ(d.SavedVersion, 8);
  EXPECT_EQ(d.SavedFristEnterGame, 0);
  EXPECT_EQ(d.SavedLevelIndex, 12);
  EXPECT_EQ(d.SavedLevelAttemptCount, 3);
  EXPECT_EQ(d.SavedNumEarnedCoins, 900);
  EXPECT_EQ(d.SavedPropertyStrengthLevel, v.expectProperties ? 7 : 1);
  EXPECT_EQ(d.SavedPropertyBalanceLevel, v.expectProperties ? 9 : 1);
  EXPECT_EQ(d.SavedItemTankUsed, v.expectTankPlane ? 1 : 0);
  EXPECT_EQ(d.SavedItemPlaneUsed, v.expectTankPlane ? 1 : 0);
  EXPECT_EQ(d.SavedGarageUsed, v.expectGarageUsed ? 1 : 0);
  EXPECT_EQ(d.SavedUserName, "You");
  // The 0 stored for versions 6 and 7 must not be taken for a real rank; like the earlier
  // versions, which stored none, they end with the starting rank.
  EXPECT_EQ(d.SavedUserRank, 15000);
  EXPECT_EQ(d.SaveNumEarnedGiantBlock, 0);
  // The stored switches are 0, so sound is off where they are carried over; versions 1 and 2
  // ignore them and end with the default, on.
  EXPECT_EQ(mgr.SoundOn(), !v.expectOldSettings);
  EXPECT_EQ(mgr.VibrationOn(), !v.expectOldSettings);
  EXPECT_EQ(mgr.VehiclesSerialization.UnlockCount, v.version >= 2 ? 2 : 0);
  EXPECT_EQ(mgr.GarageItemsSerialization.UnlockCount, v.expectGarageList ? 1 : 0);
  EXPECT_EQ(mgr.AssembleItemsSerialization.UnlockCount, 0);  // add-ons came with version 8
  ExpectCurrentLayout(mgr);

  // The next start finds a current save and writes nothing.
  const auto after = AllFiles();
  GameDataSerializationManager again;
  again.OnInit();
  EXPECT_EQ(again.LastVersion, 8);
  EXPECT_EQ(again.LifetimeDataCollector, d);
  EXPECT_EQ(AllFiles(), after);
}

// What one version brought in is kept by the later ones, so within a column false does not follow
// true. Version 1 has the least to carry over: the first-enter flag, the level, the attempts and
// the coins.
INSTANTIATE_TEST_SUITE_P(EveryOlderVersion, Migration,
                         ::testing::Values(OldLayout{1, false, false, false, false, false},
                                           OldLayout{2, true, false, false, false, false},
                                           OldLayout{3, true, false, false, true, false},
                                           OldLayout{4, true, true, false, true, false},
                                           OldLayout{5, true, true, true, true, true},
                                           OldLayout{6, true, true, true, true, true},
                                           OldLayout{7, true, true, true, true, true}),
                         [](const auto& info) { return "Version" + std::to_string(info.param.version); });

// A main file of the single-value layout with some progress, for the version tests.
void WriteVersionedSave(engine::SaveFile& fixture, int version) {
  // The version is the one thing that differs between callers, so the tests show the same files
  // left untouched for a newer number and rewritten for a damaged one.
  fixture.Save("Version", std::int32_t{version}, kMain);
  fixture.Save("SavedLevelIndex", std::int32_t{30}, kMain);
  fixture.Save("SavedNumEarnedCoins", std::int32_t{5000}, kMain);
  fixture.Save("Sound", std::int32_t{0}, kSettings);
  fixture.Save("UnlockVehicleList", std::vector<SerializationVehicle>{{1, 4}}, kVehicles);
  // Migrating versions 1 to 7 drops add-ons; the tests for newer and damaged numbers expect both
  // of these back.
  fixture.Save("UnlockAssembleItemList", std::vector<SerializationAssembleItem>{{0}, {3}}, kAssemble);
}

TEST_F(SaveFiles, ANewerVersionKeepsTheFilesAndReadsWhatItCan) {
  WriteVersionedSave(fixture, 9);
  const auto before = AllFiles();
  engine::testing::LogCapture log;

  GameDataSerializationManager mgr;
  mgr.OnInit();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "save version 9 is not known"));
  // Rewriting could cost whatever a newer layout holds and this one cannot read, so a start alone
  // must not change a byte.
  EXPECT_EQ(AllFiles(), before);
  EXPECT_EQ(mgr.LifetimeDataCollector.SavedLevelIndex, 30);
  EXPECT_EQ(mgr.NumEarnedCoins(), 5000);
  EXPECT_FALSE(mgr.SoundOn());
  EXPECT_EQ(mgr.VehiclesSerialization.UnlockCount, 1);
  EXPECT_EQ(mgr.AssembleItemsSerialization.UnlockCount, 2);

  // Progress saved afterwards is what the next start reads.
  mgr.LifetimeDataCollector.SavedLevelIndex = 31;
  mgr.SaveLifetimeData();
  GameDataSerializationManager again;
  again.OnInit();
  // A 30 here would mean that the loose keys had been read again in place of the record just
  // saved.
  EXPECT_EQ(again.LifetimeDataCollector.SavedLevelIndex, 31);
}

// No layout wrote a version of 0 or less: such a number is damage, and what still reads migrates.
class DamagedVersion : public SaveFiles, public ::testing::WithParamInterface<int> {};

TEST_P(DamagedVersion, IsMigratedWithWhatStillReads) {
  WriteVersionedSave(fixture, GetParam());
  // Read before OnInit replaces the file, to be compared with the copy kept aside.
  const std::string mainBefore = SaveText(kMain);
  engine::testing::LogCapture log;

  GameDataSerializationManager mgr;
  mgr.OnInit();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "save version " + std::to_string(GetParam()) + " is damaged"));
  // The damaged number is not passed on: -1 also gives a LastVersion of 0, the same as on a first
  // launch. Unlike on a first launch, the values and lists that still read are taken over, add-ons
  // included.
  EXPECT_EQ(mgr.LastVersion, 0);
  EXPECT_EQ(mgr.LifetimeDataCollector.SavedLevelIndex, 30);
  EXPECT_EQ(mgr.NumEarnedCoins(), 5000);
  EXPECT_FALSE(mgr.SoundOn());
  EXPECT_EQ(mgr.VehiclesSerialization.UnlockCount, 1);
  EXPECT_EQ(mgr.AssembleItemsSerialization.UnlockCount, 2);
  ExpectCurrentLayout(mgr);
  // The main file as it was is kept aside.
  bool kept = false;
  for (const std::string& name : data.Entries())
    kept |= name.rfind("SECRET_UI_V1.es3.damaged-", 0) == 0 && data.ReadText(name) == mainBefore;
  EXPECT_TRUE(kept);

  GameDataSerializationManager again;
  again.OnInit();
  EXPECT_EQ(again.LastVersion, 8);
  EXPECT_EQ(again.LifetimeDataCollector, mgr.LifetimeDataCollector);
}

// Test names may hold letters, digits and underscores but no minus sign, so -1 needs a word of its
// own.
INSTANTIATE_TEST_SUITE_P(ZeroAndBelow, DamagedVersion, ::testing::Values(0, -1),
                         [](const auto& info) { return info.param == 0 ? "Zero" : "MinusOne"; });

TEST_F(SaveFiles, ANewerRecordIsKeptAsItIs) {
  LifetimeData life;
  // 11 is above the current 8. The whole record is compared below, so SavedVersion has to stay 11
  // in memory as well and must not be set to 8.
  life.SavedVersion = 11;
  life.SavedLevelIndex = 44;
  fixture.Save("LifetimeData", life, kMain);
  fixture.Save("UnlockVehicleList", std::vector<SerializationVehicle>{{2, 0}}, kVehicles);
  const auto before = AllFiles();
  GameDataSerializationManager mgr;
  mgr.OnInit();
  EXPECT_EQ(AllFiles(), before);
  EXPECT_EQ(mgr.LifetimeDataCollector, life);
  EXPECT_EQ(mgr.VehiclesSerialization.UnlockCount, 1);
}

TEST_F(SaveFiles, ADamagedMainFileLeavesTheOtherFilesAlone) {
  fixture.Save("UnlockVehicleList", std::vector<SerializationVehicle>{{0, 1}, {5, 2}}, kVehicles);
  fixture.Save("UICaption", CaptionData{0, 1, 1}, kSettings);
  // Written as raw text with no save before it, so there is no last-good copy to fall back on and
  // a new main record has to be stored.
  data.WriteText(kMain, "{\"LifetimeData\": {\"type\": \"Lifeti");
  const std::string vehiclesBefore = SaveText(kVehicles);
  const std::string settingsBefore = SaveText(kSettings);
  engine::testing::LogCapture log;

  GameDataSerializationManager mgr;
  mgr.OnInit();
  // The version is lost with the main file, and a start that took this for a first launch would
  // write empty lists and default settings over good ones. So the text of both files has to stay
  // as it was, and their values have to be read.
  EXPECT_EQ(SaveText(kVehicles), vehiclesBefore);
  EXPECT_EQ(SaveText(kSettings), settingsBefore);
  EXPECT_EQ(mgr.VehiclesSerialization.UnlockCount, 2);
  EXPECT_FALSE(mgr.SoundOn());
  EXPECT_EQ(Stored(kMain, "LifetimeData").at("SavedVersion"), 8);
  EXPECT_TRUE(log.Contains("main save file is missing or unreadable"));
  // The damaged file is kept aside for a look.
  bool aside = false;
  for (const std::string& name : data.Entries()) aside |= name.rfind("SECRET_UI_V1.es3.damaged", 0) == 0;
  EXPECT_TRUE(aside);
}

TEST_F(SaveFiles, ADamagedListReadsAsEmptyAndTheRestStays) {
  LifetimeData life;
  life.SavedVersion = 8;
  life.SavedLevelIndex = 3;
  fixture.Save("LifetimeData", life, kMain);
  data.WriteText(kVehicles, "not json");
  GameDataSerializationManager mgr;
  mgr.OnInit();
  EXPECT_EQ(mgr.LifetimeDataCollector.SavedLevelIndex, 3);
  EXPECT_EQ(mgr.VehiclesSerialization.UnlockCount, 0);
  // The main record says 8, so the start is a plain read: neither the damaged list nor the absent
  // settings file leads to a write.
  EXPECT_FALSE(SaveExists(kSettings));  // nothing was rewritten
}

TEST_F(SaveFiles, AMigrationThatCannotWriteKeepsTheOldFiles) {
  fixture.Save("Version", std::int32_t{3}, kMain);
  fixture.Save("SavedLevelIndex", std::int32_t{12}, kMain);
  fixture.Save("UnlockVehicleList", std::vector<SerializationVehicle>{{1, 1}}, kVehicles);
  // Something in the way of the staged main file: the set cannot be written.
  std::filesystem::create_directories(data.Path() / "SECRET_UI_V1.es3.new" / "blocker");
  const std::string mainBefore = SaveText(kMain), vehiclesBefore = SaveText(kVehicles);
  engine::testing::LogCapture log;

  GameDataSerializationManager mgr;
  mgr.OnInit();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the old files are kept"));
  // The set counts as one: because the main file cannot be staged, the vehicles keep their old
  // text, no settings file appears and no staged vehicle file is left. The values read from the
  // old files still serve this session.
  EXPECT_EQ(SaveText(kMain), mainBefore);
  EXPECT_EQ(SaveText(kVehicles), vehiclesBefore);
  EXPECT_FALSE(SaveExists(kSettings));
  EXPECT_FALSE(SaveExists("SECRET_Vehicles.es3.new"));
  EXPECT_EQ(mgr.LifetimeDataCollector.SavedLevelIndex, 12);

  std::filesystem::remove_all(data.Path() / "SECRET_UI_V1.es3.new");
  GameDataSerializationManager later;
  later.OnInit();
  // The old files were left as they were, so this start finds version 3 again and repeats the
  // whole migration.
  EXPECT_EQ(later.LastVersion, 3);
  ExpectCurrentLayout(later);
  EXPECT_EQ(later.VehiclesSerialization.UnlockCount, 1);
}

TEST_F(SaveFiles, PlayAfterAFailedMigrationIsKeptAtTheNextStart) {
  fixture.Save("Version", std::int32_t{3}, kMain);
  fixture.Save("SavedLevelIndex", std::int32_t{12}, kMain);
  fixture.Save("Sound", std::int32_t{0}, kSettings);
  std::filesystem::create_directories(data.Path() / "SECRET_UI_V1.es3.new" / "blocker");
  GameDataSerializationManager mgr;
  mgr.OnInit();
  std::filesystem::remove_all(data.Path() / "SECRET_UI_V1.es3.new");  // the disk has room again

  // A won level and an unlocked add-on: each write is the whole migrated set.
  mgr.LifetimeDataCollector.SavedLevelIndex = 13;
  // Storing the main record alone would put version 8 beside files of the old layout, and the next
  // start would read them as current without migrating them. That is why the layout check expects
  // all five files after a call that names just the main record.
  ASSERT_TRUE(mgr.SaveLifetimeData());
  ExpectCurrentLayout(mgr);
  // Migrating version 3 drops add-ons, so this one lasts only if the next start takes the files
  // for a current save.
  mgr.AssembleItemsSerialization.UnlockAssembleItem(2);
  ASSERT_TRUE(mgr.SaveFiles({GameDataSerializationManager::FileName_AssembleItems}));

  GameDataSerializationManager next;
  next.OnInit();
  EXPECT_EQ(next.LastVersion, 8);
  EXPECT_EQ(next.LifetimeDataCollector.SavedLevelIndex, 13);
  EXPECT_FALSE(next.SoundOn());
  EXPECT_TRUE(next.AssembleItemsSerialization.Has(2));
}

TEST_F(SaveFiles, ASetThatCannotBeSwappedInIsReportedAndChangesNothing) {
  GameDataSerializationManager mgr;
  mgr.OnInit();
  const auto before = AllFiles();
  // Something that is no file stands where the vehicle list goes.
  std::filesystem::remove(data.Path() / kVehicles);
  // The directory has something in it, so a rename cannot put a file in its place. One file that
  // cannot be swapped in has to hold back the others: settings and main record have changed in
  // memory but must keep their earlier text on disk.
  std::filesystem::create_directories(data.Path() / kVehicles / "inside");
  engine::testing::LogCapture log;
  mgr.UICaption.SoundOn = 0;
  mgr.LifetimeDataCollector.SavedLevelIndex = 9;
  EXPECT_FALSE(mgr.SaveToFile());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the save could not be written"));
  EXPECT_EQ(SaveText(kSettings), before.at(kSettings));
  EXPECT_EQ(SaveText(kMain), before.at(kMain));
}

TEST_F(SaveFiles, AStartFinishesASetWhoseSwapHadBegun) {
  fixture.Save("Version", std::int32_t{2}, kMain);
  fixture.Save("SavedLevelIndex", std::int32_t{5}, kMain);
  LifetimeData migrated;
  migrated.SavedVersion = 8;
  migrated.SavedLevelIndex = 5;
  // A migration killed after its marker, with the settings already swapped in.
  fixture.Save("UICaption", CaptionData{0, 1, 1}, kSettings);
  fixture.Save("UnlockVehicleList", std::vector<SerializationVehicle>{{2, 0}}, "SECRET_Vehicles.es3.new");
  // The main file itself is still version 2 and its replacement waits here; the settings have no
  // .new file because their swap is done.
  fixture.Save("LifetimeData", migrated, "SECRET_UI_V1.es3.new");
  // The marker is what makes staged files count. It lists the settings too, so a listed file
  // without a .new has to be taken as already swapped and not as a broken set.
  data.WriteText(std::string(engine::SaveTransaction::kCommitMarker),
                 R"({"files": ["SECRET_UI_V1.es3", "SECRET_Settings.es3", "SECRET_Vehicles.es3"]})");

  GameDataSerializationManager mgr;
  mgr.OnInit();
  // 8 and not 2: the swap is finished before the version is looked up, so no second migration runs
  // over the finished one.
  EXPECT_EQ(mgr.LastVersion, 8);
  EXPECT_EQ(mgr.LifetimeDataCollector, migrated);
  EXPECT_EQ(mgr.VehiclesSerialization.UnlockCount, 1);
  EXPECT_FALSE(mgr.SoundOn());
  EXPECT_FALSE(SaveJson(kMain).contains("Version"));
  EXPECT_FALSE(SaveExists("SECRET_UI_V1.es3.new"));
  EXPECT_FALSE(SaveExists(std::string(engine::SaveTransaction::kCommitMarker)));
}

TEST_F(SaveFiles, AStagedSetThatWasNeverCommittedIsNotSwappedIn) {
  fixture.Save("Version", std::int32_t{2}, kMain);
  fixture.Save("SavedLevelIndex", std::int32_t{6}, kMain);
  fixture.Save("UnlockVehicleList", std::vector<SerializationVehicle>{{1, 0}}, kVehicles);
  // A kill while the staged main file was half written.
  fixture.Save("UnlockVehicleList", std::vector<SerializationVehicle>{}, "SECRET_Vehicles.es3.new");
  data.WriteText("SECRET_UI_V1.es3.new", "{\"LifetimeData\": {\"type\": \"Lifeti");

  GameDataSerializationManager mgr;
  mgr.OnInit();
  EXPECT_EQ(mgr.LastVersion, 2);
  EXPECT_EQ(mgr.LifetimeDataCollector.SavedLevelIndex, 6);
  EXPECT_EQ(mgr.VehiclesSerialization.UnlockCount, 1);
  // After the ordinary migration from version 2, this also checks that the staged leftovers are
  // gone.
  ExpectCurrentLayout(mgr);
}

TEST_F(SaveFiles, SwitchesWriteTheSettingsOnlyWhenTheyChange) {
  GameDataSerializationManager mgr;
  mgr.OnInit();
  // With the file removed, its return is the sign of a write. Both switches start on, so setting
  // them to true changes nothing and must not bring it back.
  std::filesystem::remove(data.Path() / kSettings);
  mgr.SetSoundOn(true);
  mgr.SetVibrationOn(true);
  EXPECT_FALSE(SaveExists(kSettings));
  mgr.SetSoundOn(false);
  EXPECT_EQ(Stored(kSettings, "UICaption").at("SoundOn"), 0);
  mgr.SetVibrationOn(false);
  EXPECT_EQ(Stored(kSettings, "UICaption").at("VibrationOn"), 0);
  EXPECT_FALSE(mgr.SoundOn());
  EXPECT_FALSE(mgr.VibrationOn());
}

TEST_F(SaveFiles, TheCoinEventIsRaisedBeforeTheCountIsStored) {
  GameDataSerializationManager mgr;
  mgr.OnInit();
  // Set before the handler is added, so this change is not among the recorded ones.
  mgr.SetNumEarnedCoins(800);
  std::vector<std::tuple<int, int, int>> seen;  // old, delta, count read during the event
  int handle = GameDataSerializationManager::actionEarnedCoinsCountChange.Add(
      [&](int old, int delta) { seen.emplace_back(old, delta, mgr.NumEarnedCoins()); });
  // Going from 800 to 500 raises the event with a delta of -300 while the count still reads 800,
  // so a handler that wants the new count has to add the two. Setting the same number again raises
  // it too, with a delta of 0.
  mgr.SetNumEarnedCoins(500);
  mgr.SetNumEarnedCoins(500);
  mgr.SetNumEarnedCoins(650);
  // The event is static, while the handler refers to mgr and seen, which end with this test; left
  // in place, a later coin change would call into objects that are gone.
  GameDataSerializationManager::actionEarnedCoinsCountChange.Remove(handle);
  EXPECT_EQ(seen, (std::vector<std::tuple<int, int, int>>{{800, -300, 800}, {500, 0, 500}, {500, 150, 500}}));
  EXPECT_EQ(mgr.NumEarnedCoins(), 650);
  // Coins alone stay in memory until the main record is written.
  EXPECT_EQ(Stored(kMain, "LifetimeData").at("SavedNumEarnedCoins"), 0);
  mgr.SaveLifetimeData();
  EXPECT_EQ(Stored(kMain, "LifetimeData").at("SavedNumEarnedCoins"), 650);
}

TEST_F(SaveFiles, ListsKeepOneRecordPerIDAndLevelDataResets) {
  GameDataSerializationManager mgr;
  mgr.OnInit();
  mgr.VehiclesSerialization.UnlockVehicle(4);
  // Unlocking the same ID again must add no second record and leave the use count at 0.
  mgr.VehiclesSerialization.UnlockVehicle(4);
  EXPECT_EQ(mgr.VehiclesSerialization.Records(), (std::vector<SerializationVehicle>{{4, 0}}));
  mgr.GarageItemsSerialization.UnlockGarageItem(2);
  // The 30 and the 1 passed here are the last two fields of the record read back below.
  mgr.GarageItemsSerialization.BuildGarageItem(2, 30, 1);
  mgr.GarageItemsSerialization.FinishBuildGarageItem(2);
  SerializationGarageItem item;
  EXPECT_TRUE(mgr.GarageItemsSerialization.GetGarageItem(2, item));
  EXPECT_EQ(item, (SerializationGarageItem{2, true, 30, 1}));
  // item still holds the record of ID 2, so the next check shows that a failed lookup clears its
  // output besides returning false.
  EXPECT_FALSE(mgr.GarageItemsSerialization.GetGarageItem(9, item));
  EXPECT_EQ(item, SerializationGarageItem{});

  EXPECT_EQ(mgr.UnlockIDAtLevelInit(), 0);
  // Until this call the unlock ID reads 0, which is also the ID of a real vehicle in these tests;
  // afterwards it reads -1, which stands for no record.
  mgr.InitLevelData();
  EXPECT_EQ(mgr.UnlockIDAtLevelInit(), -1);
  EXPECT_EQ(mgr.UnlockIDShowedInRewardGetView(), -1);
  EXPECT_FALSE(mgr.HasShowSettlementInterstitialAd());
}

}  // namespace
