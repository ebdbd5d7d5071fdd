/*
 * Tests save files that hold several keys, each stored with a type name and a value. Saves go
 * through SaveFile directly or through a set that is committed as a whole, and loads take a
 * default that is returned when the entry is missing or does not fit. Two styles of record are
 * used: some are mapped by the nlohmann macro and are read as a whole, others list their fields in
 * SaveFields and are read field by field. Many tests plant a file by hand, then check the value
 * returned, the message logged and the backups left in the folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <limits>

#include "engine/storage/SaveFile.h"
#include "engine/testing/LogCapture.h"
#include "storage_temp_folder.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::TempFolder;

// Shaped like the game's main record and its saved lists.
struct Lifetime {
  // This text is stored as the entry's "type" and compared on load. Changing it would make
  // existing entries read as another type and so give the default.
  static constexpr std::string_view kSaveType = "LifetimeData";
  // The member names are the keys in the file, so renaming one loses the value stored under the
  // old name.
  std::int32_t SavedVersion = 0;
  std::int32_t SavedFristEnterGame = 1;
  std::int32_t SavedLevelIndex = 0;
  std::int32_t SavedNumEarnedCoins = 0;
  std::string SavedUserName = "You";
  std::int32_t SavedUserRank = 15000;
  // Compares all members, so one EXPECT_EQ covers a whole record.
  bool operator==(const Lifetime&) const = default;
};
// The macro reads and writes the members listed here. A key absent from the file takes the value
// of a default-built record, while a value of the wrong kind throws. A member left off this list
// would not be stored, yet == would still compare it.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Lifetime, SavedVersion, SavedFristEnterGame,
                                                SavedLevelIndex, SavedNumEarnedCoins,
                                                SavedUserName, SavedUserRank)

struct GarageItem {
  static constexpr std::string_view kSaveType = "SerializationGarageItem";
  std::int32_t ID = 0;
  bool IsBuildFinished = false;
  std::int32_t CoinPaid = 0;
  std::int32_t AdPaid = 0;
  bool operator==(const GarageItem&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GarageItem, ID, IsBuildFinished, CoinPaid, AdPaid)

struct Vehicle {
  // Shares the ID field with GarageItem, so the two lists look alike as JSON and are told apart by
  // this type name.
  static constexpr std::string_view kSaveType = "SerializationVehicle";
  std::int32_t ID = 0;
  std::int32_t UseCount = 0;
  bool operator==(const Vehicle&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Vehicle, ID, UseCount)

constexpr const char* kMain = "SECRET_UI_V1.es3";

// Records that list their fields: read one by one, each number range-checked.
struct Progress {
  static constexpr std::string_view kSaveType = "Progress";
  std::int32_t Level = 0;
  std::int32_t Coins = 0;
  std::string Name = "You";
  bool Done = false;
  // The one field list serves both saving and loading, and the names are the stored keys. Ranges
  // include both ends: 1000 fits Level, 1001 does not. A field that does not fit is replaced
  // alone, and the rest of the record is still read.
  void SaveFields(RecordFields& f) {
    f("Level", Level, {0, 1000});
    f("Coins", Coins, {0, RecordFields::kInt32Max});
    f("Name", Name);
    f("Done", Done);
  }
  bool operator==(const Progress&) const = default;
};

struct Unlock {
  static constexpr std::string_view kSaveType = "Unlock";
  std::int32_t ID = 0;
  std::int32_t Count = 0;
  void SaveFields(RecordFields& f) {
    // Key marks the field that identifies an entry. If it cannot be read, the whole entry is
    // dropped, since a default ID of 0 would pass for a real one; a bad Count merely falls back to
    // its default.
    f.Key("ID", ID, {0, 7});
    f("Count", Count, {0, RecordFields::kInt32Max});
  }
  bool operator==(const Unlock&) const = default;
};

// The value is pasted in as raw JSON, so a caller must bring its own quotes for a text value.
std::string Entry(const std::string& type, const std::string& value) {
  return R"({"type": ")" + type + R"(", "value": )" + value + "}";
}

// A depth of 3 gives "[[[]]]": balanced and valid, so nesting is all that a parser could object
// to.
std::string DeepArray(int depth) {
  return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// Backup names end in a part that varies, so tests can match no more than the start of the name.
bool HasEntryStartingWith(const TempFolder& dir, const std::string& prefix) {
  for (const std::string& name : dir.Entries())
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}

TEST(SaveFile, RecordsAndListsRoundTripUnderTheirKeys) {
  TempFolder dir;
  SaveFile saves(dir.Path());
  Lifetime life;
  life.SavedVersion = 8;
  life.SavedLevelIndex = 12;
  life.SavedNumEarnedCoins = 900;
  life.SavedUserName = "玩家";
  const std::vector<GarageItem> garage = {{3, true, 150, 1}, {7, false, 0, 2}};

  ASSERT_TRUE(saves.Save("LifetimeData", life, kMain));
  ASSERT_TRUE(saves.Save("UnlockGarageItemList", garage, "SECRET_GarageItems.es3"));
  ASSERT_TRUE(saves.Save("Other", 5, kMain));  // a second key keeps the first

  // A second SaveFile on the same folder shows that the values come from disk and not from the
  // memory of the first.
  SaveFile reopened(dir.Path());
  EXPECT_EQ(reopened.Load("LifetimeData", kMain, Lifetime{}), life);
  EXPECT_EQ(reopened.Load("UnlockGarageItemList", "SECRET_GarageItems.es3",
                          std::vector<GarageItem>{}),
            garage);
  EXPECT_EQ(reopened.Load("Other", kMain, 0), 5);

  // Field names are the stored names.
  const auto stored = nlohmann::json::parse(dir.ReadText(kMain));
  EXPECT_EQ(stored["LifetimeData"]["type"], "LifetimeData");
  EXPECT_EQ(stored["LifetimeData"]["value"]["SavedLevelIndex"], 12);
  // The main file was replaced once: what it held before is its last-good copy.
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"SECRET_GarageItems.es3", kMain,
                                                     "SECRET_UI_V1.es3.last-good"}));
}

TEST(SaveFile, ScalarsRoundTripAndReplaceEarlierValues) {
  TempFolder dir;
  SaveFile saves(dir.Path());
  ASSERT_TRUE(saves.Save("Version", std::int32_t{3}, kMain));
  ASSERT_TRUE(saves.Save("Version", std::int32_t{-1}, kMain));
  // The largest 64-bit value needs 63 bits and a double holds 53, so passing it through a double
  // on the way would change it.
  ASSERT_TRUE(saves.Save("long", std::numeric_limits<std::int64_t>::max(), kMain));
  ASSERT_TRUE(saves.Save("float", 0.1f, kMain));
  ASSERT_TRUE(saves.Save("double", 0.1, kMain));
  ASSERT_TRUE(saves.Save("bool", true, kMain));
  ASSERT_TRUE(saves.Save("text", std::string("a,\"b\"\n"), kMain));

  EXPECT_EQ(saves.Load<std::int32_t>("Version", kMain, 0), -1);
  EXPECT_EQ(saves.Load<std::int64_t>("long", kMain, 0), std::numeric_limits<std::int64_t>::max());
  // 0.1f and 0.1 are different numbers, so each must come back in its own precision to compare
  // equal.
  EXPECT_EQ(saves.Load("float", kMain, 0.0f), 0.1f);
  EXPECT_EQ(saves.Load("double", kMain, 0.0), 0.1);
  EXPECT_EQ(saves.Load("bool", kMain, false), true);
  EXPECT_EQ(saves.Load<std::string>("text", kMain, ""), "a,\"b\"\n");
}

TEST(SaveFile, MissingFileOrKeyAnswersTheDefaultQuietly) {
  TempFolder dir;
  SaveFile saves(dir.Path());
  LogCapture cap;
  EXPECT_FALSE(saves.FileExists(kMain));
  EXPECT_FALSE(saves.KeyExists("Version", kMain));
  EXPECT_EQ(saves.Load<std::int32_t>("Version", kMain, 7), 7);
  ASSERT_TRUE(saves.Save("LifetimeData", Lifetime{}, kMain));
  EXPECT_TRUE(saves.FileExists(kMain));
  EXPECT_TRUE(saves.KeyExists("LifetimeData", kMain));
  EXPECT_FALSE(saves.KeyExists("Version", kMain));
  EXPECT_EQ(saves.Load<std::int32_t>("Version", kMain, 7), 7);
  // Absence is a normal answer, so neither the missing file nor the missing key may log anything.
  EXPECT_TRUE(cap.Entries().empty());
}

TEST(SaveFile, LoadOfAnotherTypeIsLoggedAndAnswersTheDefault) {
  TempFolder dir;
  SaveFile saves(dir.Path());
  ASSERT_TRUE(saves.Save("int", 5, kMain));
  ASSERT_TRUE(saves.Save("float", 2.5f, kMain));
  ASSERT_TRUE(saves.Save("record", Lifetime{}, kMain));
  ASSERT_TRUE(saves.Save("vehicles", std::vector<Vehicle>{{1, 2}}, kMain));

  // Created after the saves, so the count below covers the loads alone.
  LogCapture cap;
  EXPECT_EQ(saves.Load<std::string>("int", kMain, "d"), "d");
  // Even a widening read is refused: an entry stored as a 32-bit int is not given out as a 64-bit
  // one, although 5 would fit.
  EXPECT_EQ(saves.Load<std::int64_t>("int", kMain, -1), -1);
  EXPECT_EQ(saves.Load<std::int32_t>("float", kMain, -1), -1);
  EXPECT_EQ(saves.Load<std::int32_t>("record", kMain, -1), -1);
  EXPECT_TRUE(saves.Load("vehicles", kMain, std::vector<GarageItem>{}).empty());
  EXPECT_TRUE(saves.Load("record", kMain, std::vector<Vehicle>{}).empty());
  // Six unreadable loads, and one copy of the file kept aside before it is next written.
  EXPECT_EQ(cap.Count(LogLevel::Warning), 7);
  // A list carries its element's type name, so both sides of the mismatch appear in the message.
  EXPECT_TRUE(cap.Contains("'List<SerializationVehicle>', not a 'List<SerializationGarageItem>'"));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "kept as"));
}

TEST(SaveFile, HandEditedValuesThatDoNotFitAnswerTheDefault) {
  TempFolder dir;
  // 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits. 1e300 does not fit a
  // float, and "3" is text that is not parsed into a number.
  dir.WriteText(kMain, R"({
    "big": {"type": "int", "value": 4294967296},
    "fraction": {"type": "int", "value": 2.5},
    "textInt": {"type": "int", "value": "3"},
    "hugeFloat": {"type": "float", "value": 1e300},
    "badRecord": {"type": "LifetimeData", "value": {"SavedLevelIndex": "twelve"}},
    "noType": {"value": 3},
    "bare": 3
  })");
  SaveFile saves(dir.Path());
  LogCapture cap;
  EXPECT_EQ(saves.Load<std::int32_t>("big", kMain, -1), -1);
  EXPECT_EQ(saves.Load<std::int32_t>("fraction", kMain, -1), -1);
  EXPECT_EQ(saves.Load<std::int32_t>("textInt", kMain, -1), -1);
  EXPECT_EQ(saves.Load("hugeFloat", kMain, -1.0f), -1.0f);
  // Lifetime is mapped by the macro, so one bad field costs the whole record. Records with
  // SaveFields lose just that field.
  EXPECT_EQ(saves.Load("badRecord", kMain, Lifetime{}), Lifetime{});
  EXPECT_EQ(saves.Load<std::int32_t>("noType", kMain, -1), -1);
  EXPECT_EQ(saves.Load<std::int32_t>("bare", kMain, -1), -1);
  // Seven unreadable loads and one copy kept aside.
  EXPECT_EQ(cap.Count(LogLevel::Warning), 8);
  // The keys are there, damaged: a caller that asks first still reaches the fallbacks of Load.
  EXPECT_TRUE(saves.KeyExists("noType", kMain));
  EXPECT_TRUE(saves.KeyExists("bare", kMain));
  EXPECT_TRUE(saves.KeyExists("badRecord", kMain));
  EXPECT_TRUE(saves.FileExists(kMain));  // a bad entry is not a damaged file
}

TEST(SaveFile, DamagedFileIsMovedAsideAndReadsAsAbsent) {
  // Text that ends early or is no JSON, and also valid JSON whose top level is an array or null: a
  // save file has to be an object.
  for (const char* text : {"", "{\"LifetimeData\": {\"type\"", "[]", "null", "\x01\x02garbage"}) {
    SCOPED_TRACE(text);
    TempFolder dir;
    dir.WriteText(kMain, text);
    dir.WriteText("SECRET_Settings.es3", R"({"Sound": {"type": "int", "value": 0}})");
    SaveFile saves(dir.Path());
    LogCapture cap;

    // This first access finds the damage and moves the file away, which is why FileExists answers
    // false two checks later.
    EXPECT_FALSE(saves.KeyExists("LifetimeData", kMain));
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "moved aside"));
    EXPECT_FALSE(saves.FileExists(kMain));
    EXPECT_EQ(saves.Load("LifetimeData", kMain, Lifetime{}), Lifetime{});
    // Only the damaged file is touched.
    EXPECT_EQ(saves.Load<std::int32_t>("Sound", "SECRET_Settings.es3", 1), 0);

    // Saving again starts a fresh file; the damaged copy stays as a backup.
    ASSERT_TRUE(saves.Save("Version", 8, kMain));
    EXPECT_EQ(saves.Load<std::int32_t>("Version", kMain, 0), 8);
    const auto entries = dir.Entries();
    // In name order: the settings file, the new main file and the damaged copy, whose longer name
    // sorts after the main one.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].rfind(std::string(kMain) + ".damaged-", 0), 0u);
  }
}

TEST(SaveFile, NamesThatAreNotPlainAreRefused) {
  TempFolder dir;
  // The saves live one level below the temporary folder, so a file written through "../escape.es3"
  // would appear in dir, where the last checks look.
  std::filesystem::create_directory(dir.Path() / "data");
  SaveFile saves(dir.Path() / "data");
  // The length of 8 keeps the zero byte inside the name; a C call would see just "nul". The last
  // name is absolute, and joining an absolute path to a folder discards the folder.
  const std::vector<std::string> names = {"../escape.es3", "sub/file.es3", "..", ".", "", "a\\b",
                                         std::string("nul\0.es3", 8), "/abs.es3"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    LogCapture cap;
    EXPECT_FALSE(saves.Save("k", 1, name));
    EXPECT_EQ(saves.Load("k", name, -1), -1);
    EXPECT_FALSE(saves.KeyExists("k", name));
    EXPECT_FALSE(saves.FileExists(name));
    EXPECT_FALSE(saves.DeleteFile(name));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "refused"));
  }
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"data"});
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "data"));
}

TEST(SaveFile, DeleteFileRemovesOnlyThatFile) {
  TempFolder dir;
  SaveFile saves(dir.Path());
  ASSERT_TRUE(saves.Save("a", 1, kMain));
  ASSERT_TRUE(saves.Save("b", 2, "SECRET_Vehicles.es3"));
  EXPECT_TRUE(saves.DeleteFile(kMain));
  // Success means that the file is absent afterwards, so deleting twice is no error.
  EXPECT_TRUE(saves.DeleteFile(kMain));  // already gone
  EXPECT_FALSE(saves.FileExists(kMain));
  EXPECT_TRUE(saves.FileExists("SECRET_Vehicles.es3"));
}

TEST(SaveFile, NumbersJsonCannotHoldAreRefused) {
  TempFolder dir;
  SaveFile saves(dir.Path());
  LogCapture cap;
  // Stored first so that the end of the test can show that a refused save leaves the earlier value
  // in place.
  ASSERT_TRUE(saves.Save("f", 1.0f, kMain));
  EXPECT_FALSE(saves.Save("f", std::numeric_limits<float>::quiet_NaN(), kMain));
  EXPECT_FALSE(saves.Save("d", std::numeric_limits<double>::infinity(), kMain));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "not finite"));
  EXPECT_EQ(saves.Load("f", kMain, 0.0f), 1.0f);
}

TEST(SaveFile, FailedWriteIsReported) {
  TempFolder dir;
  dir.WriteText("notAFolder", "");
  SaveFile saves(dir.Path() / "notAFolder");
  LogCapture cap;
  EXPECT_FALSE(saves.Save("a", 2, kMain));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "Could not write"));
}

TEST(SaveFile, FileThatCannotBeReadIsNeverOverwritten) {
  TempFolder dir;
  // A named pipe exists but is no readable file; a rename would replace it.
  ASSERT_EQ(::mkfifo((dir.Path() / kMain).c_str(), 0600), 0);
  SaveFile saves(dir.Path());
  LogCapture cap;
  EXPECT_FALSE(saves.Save("a", 1, kMain));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "exists but could not be read"));
  EXPECT_TRUE(std::filesystem::is_fifo(dir.Path() / kMain));
  // The pipe is still the sole entry, so the refused save left neither a temporary file nor a
  // backup behind.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{kMain});
}

TEST(SaveFile, RecordsKeepEveryFieldThatReads) {
  struct Case {
    const char* stored;
    Progress expected;
    // Part of the expected message, or null when the stored record is sound and nothing may be
    // logged.
    const char* logged;
  };
  const Progress full{40, 7777, "Ann", true};
  // 4294967301 is 2 to the power 32 plus 5: cut to 32 bits it would be 5, a value within Level's
  // range, so the check must come before any narrowing. Text is not turned into a number, and 1
  // does not count as true. In each case the fields that do fit keep their stored values.
  const std::vector<Case> cases = {
      {R"({"Level": 40, "Coins": 7777, "Name": "Ann", "Done": true})", full, nullptr},
      {R"({"Level": 40, "Coins": "7777", "Name": "Ann", "Done": true})", {40, 0, "Ann", true},
       "field 'Coins' is \"7777\", not a whole number from 0 to 2147483647; the default is kept"},
      {R"({"Level": 40, "Coins": 1e20, "Name": "Ann", "Done": true})", {40, 0, "Ann", true}, "'Coins' is 1e+20"},
      {R"({"Level": 4294967301, "Coins": 7777, "Name": "Ann", "Done": true})", {0, 7777, "Ann", true},
       "'Level' is 4294967301"},
      {R"({"Level": -1, "Coins": 7777, "Name": "Ann", "Done": true})", {0, 7777, "Ann", true}, "'Level' is -1"},
      {R"({"Level": 1001, "Coins": 7777, "Name": "Ann", "Done": true})", {0, 7777, "Ann", true}, "from 0 to 1000"},
      {R"({"Level": 40.5, "Coins": 7777, "Name": 5, "Done": 1})", {0, 7777, "You", false}, "not true or false"},
      // One flipped byte in a name: the value is missing, the stray name is reported.
      {R"({"Levem": 40, "Coins": 7777, "Name": "Ann", "Done": true})", {0, 7777, "Ann", true},
       "field 'Levem' is not a field of the record; ignored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TempFolder dir;
    dir.WriteText(kMain, "{\"p\": " + Entry("Progress", c.stored) + "}");
    SaveFile saves(dir.Path());
    LogCapture cap;
    EXPECT_EQ(saves.Load("p", kMain, Progress{}), c.expected);
    if (!c.logged) {
      EXPECT_TRUE(cap.Entries().empty());
      // A sound record ends here because no damaged copy is expected for it.
      continue;
    }
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, c.logged));
    // The damaged file is kept aside before anything can write over it.
    EXPECT_TRUE(HasEntryStartingWith(dir, std::string(kMain) + ".damaged-"));
  }
}

TEST(SaveFile, ABadFieldIsTakenFromTheLastGoodCopy) {
  TempFolder dir;
  SaveFile saves(dir.Path());
  // Two saves are needed: the second turns the first file, with level 12 and 500 coins, into the
  // last-good copy.
  ASSERT_TRUE(saves.Save("p", Progress{12, 500, "Ann", false}, kMain));
  ASSERT_TRUE(saves.Save("p", Progress{13, 600, "Ann", true}, kMain));
  const std::string lastGood = dir.ReadText(std::string(kMain) + ".last-good");
  dir.WriteText(kMain, "{\"p\": " + Entry("Progress", R"({"Level": 13, "Coins": "x", "Name": "Ann", "Done": true})") + "}");

  SaveFile reopened(dir.Path());
  LogCapture cap;
  // The two files are merged by field: Level 13 and Done true come from the current file, and just
  // the unreadable Coins falls back to the 500 of the older one.
  EXPECT_EQ(reopened.Load("p", kMain, Progress{}), (Progress{13, 500, "Ann", true}));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "field 'Coins' is \"x\", not a whole number from 0 to 2147483647; taken from the last-good copy"));

  // The next write does not make the damaged file the last-good copy.
  ASSERT_TRUE(reopened.Save("p", Progress{14, 700, "Ann", true}, kMain));
  // A normal save would turn the current file into the last-good copy. Here that file is damaged,
  // so the older copy must remain byte for byte.
  EXPECT_EQ(dir.ReadText(std::string(kMain) + ".last-good"), lastGood);
  EXPECT_EQ(reopened.Load("p", kMain, Progress{}), (Progress{14, 700, "Ann", true}));
}

TEST(SaveFile, ListEntriesWithABadKeyAreDroppedAndTheOthersKept) {
  TempFolder dir;
  dir.WriteText(kMain, "{\"u\": " + Entry("List<Unlock>", R"([{"ID": 1, "Count": 2}, {"ID": "x", "Count": 1},
      {"ID": 9, "Count": 1}, {"ID": 2, "Count": -5}, 7, {"Count": 3}])") + "}");
  SaveFile saves(dir.Path());
  LogCapture cap;
  // Of six entries two remain. The first is sound, and the fourth has a valid ID of 2, so its
  // Count of -5 becomes 0. The others have a text ID, an ID above 7, no record at all and no ID.
  EXPECT_EQ(saves.Load("u", kMain, std::vector<Unlock>{}), (std::vector<Unlock>{{1, 2}, {2, 0}}));
  EXPECT_TRUE(cap.Contains("field '[1].ID' is \"x\", not a whole number from 0 to 7; the entry is dropped"));
  // The index in a message is the position in the stored list, not in the shortened result.
  EXPECT_TRUE(cap.Contains("field '[2].ID' is 9"));
  EXPECT_TRUE(cap.Contains("field '[3].Count' is -5, not a whole number from 0 to 2147483647; the default is kept"));
  EXPECT_TRUE(cap.Contains("field '[4]' it is not a record; the entry is dropped"));
  EXPECT_TRUE(cap.Contains("field '[5].ID' is missing; the entry is dropped"));
}

TEST(SaveFile, ADamagedOrTooDeepFileFallsBackToItsLastGoodCopy) {
  // It holds 14 for "p", which neither save below writes, so a value taken from the damaged text
  // would be noticed.
  const std::string deep = "{\"p\": " + Entry("int", "14") + ", \"junk\": " + DeepArray(100000) + "}";
  for (const std::string& damage : {std::string("{\"p\": {\"type\": \"in"), deep}) {
    SCOPED_TRACE(damage.substr(0, 20));
    TempFolder dir;
    SaveFile saves(dir.Path());
    ASSERT_TRUE(saves.Save("p", 12, kMain));
    // After this save the main file holds 13 and the last-good copy 12, so 12 is the expected
    // answer once the main file is damaged.
    ASSERT_TRUE(saves.Save("p", 13, kMain));
    dir.WriteText(kMain, damage);

    SaveFile reopened(dir.Path());
    LogCapture cap;
    // The file counts as existing through its last-good copy, even though the main file itself is
    // gone, as the last check before the save shows.
    EXPECT_TRUE(reopened.FileExists(kMain));
    EXPECT_EQ(reopened.Load("p", kMain, 0), 12);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "its last-good copy is read"));
    EXPECT_TRUE(HasEntryStartingWith(dir, std::string(kMain) + ".damaged-"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / kMain));

    // Saving goes on from what the copy held; the copy stays until a sound file replaces it.
    ASSERT_TRUE(reopened.Save("q", 1, kMain));
    // "p" was never saved through this object, so it is here because the new file was built from
    // the last-good copy and not started empty.
    EXPECT_EQ(reopened.Load("p", kMain, 0), 12);
    EXPECT_EQ(reopened.Load("q", kMain, 0), 1);
  }
}

TEST(SaveFile, ASetWritesEveryFileOrNone) {
  TempFolder dir;
  SaveFile saves(dir.Path());
  // Begin collects the entries and Commit writes them, so one call reports on both files together.
  ASSERT_TRUE(saves.Begin().Save("a", 1, kMain).Save("b", 1, "SECRET_GarageItems.es3").Commit());
  ASSERT_TRUE(saves.Save("old", 5, kMain));
  // Replace writes only the set's keys; without it the file keeps its others.
  ASSERT_TRUE(saves.Begin().Replace(kMain).Save("a", 2, kMain).Save("b", 2, "SECRET_GarageItems.es3").Commit());
  EXPECT_FALSE(saves.KeyExists("old", kMain));
  EXPECT_EQ(saves.Load("a", kMain, 0), 2);
  EXPECT_EQ(saves.Load("b", "SECRET_GarageItems.es3", 0), 2);

  LogCapture cap;
  // The bad name comes second, after a valid entry, so writing entries one by one would already
  // have stored 3 under "a". The next line does the same with a number JSON cannot hold.
  EXPECT_FALSE(saves.Begin().Save("a", 3, kMain).Save("b", 3, "../out.es3").Commit());
  EXPECT_FALSE(saves.Begin().Save("a", 3, kMain).Save("f", std::numeric_limits<float>::infinity(), kMain).Commit());
  // Still the 2 from the last successful set, so neither failed set left a part of itself behind.
  EXPECT_EQ(saves.Load("a", kMain, 0), 2);
}

}  // namespace
}  // namespace engine
