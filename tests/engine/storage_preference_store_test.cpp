/*
 * Exercises typed key-value preferences kept in prefs.json, first through PreferenceStore and at
 * the end through the static PlayerPrefs facade. Values change in memory and reach the disk on
 * Save, so most tests save, open a second store on the same folder and compare. The rest plant
 * damaged, half-written or unreadable files before a store is opened and check what is recovered,
 * what is logged and which files remain. A log capture has to exist before the store is opened, or
 * messages from opening would be missed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/testing/LogCapture.h"
#include "storage_temp_folder.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::TempFolder;

TEST(PreferenceStore, ValuesSurviveSaveAndReload) {
  TempFolder dir;
  {
    // The inner scope ends this store before the next one opens, so the values below must come
    // from the file.
    PreferenceStore prefs(dir.Path());
    prefs.SetInt("privacy_policy", 1);
    prefs.SetInt("min", std::numeric_limits<int>::min());
    prefs.SetFloat("sensitivity", 0.015625f);
    // 0.015625 is 1/64 and exact in binary, but 1/3 is not: it compares equal after a reload only
    // if enough digits were written.
    prefs.SetFloat("third", 1.0f / 3.0f);
    // JSON has no number for NaN or infinity, so these two need some other stored form.
    prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    prefs.SetFloat("inf", -std::numeric_limits<float>::infinity());
    // The value is itself JSON text with quotes, and it must come back as the same string rather
    // than as a nested object.
    prefs.SetString("PlatformPrefs", R"({"OnlineDate":1700000000,"OnlineTime":42})");
    prefs.SetString("name", "玩家 \"quoted\"\n");
    prefs.SetString("", "empty key");
    ASSERT_TRUE(prefs.Save());
  }
  PreferenceStore prefs(dir.Path());
  EXPECT_EQ(prefs.GetInt("privacy_policy"), 1);
  EXPECT_EQ(prefs.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(prefs.GetFloat("sensitivity"), 0.015625f);
  EXPECT_EQ(prefs.GetFloat("third"), 1.0f / 3.0f);
  // NaN is unequal to itself, so EXPECT_EQ could not be used here.
  EXPECT_TRUE(std::isnan(prefs.GetFloat("nan")));
  EXPECT_EQ(prefs.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(prefs.GetString("PlatformPrefs"), R"({"OnlineDate":1700000000,"OnlineTime":42})");
  EXPECT_EQ(prefs.GetString("name"), "玩家 \"quoted\"\n");
  EXPECT_EQ(prefs.GetString(""), "empty key");
  // A first save has no earlier file to keep, so no last-good copy appears beside it.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"});
}

TEST(PreferenceStore, ValuesAreTyped) {
  PreferenceStore prefs;
  prefs.SetInt("i", 7);
  prefs.SetFloat("f", 2.5f);
  prefs.SetString("s", "12");

  // Nothing is converted between types: the int 7 is not read as 7.0, nor the text "12" as a
  // number. A mismatch gives the caller's default, just like a missing key.
  EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(prefs.GetString("i", "d"), "d");
  EXPECT_EQ(prefs.GetInt("f", -1), -1);
  EXPECT_EQ(prefs.GetInt("s", -1), -1);
  EXPECT_EQ(prefs.GetInt("missing"), 0);
  EXPECT_EQ(prefs.GetInt("missing", 1), 1);
  EXPECT_EQ(prefs.GetString("missing"), "");
  EXPECT_EQ(prefs.GetString("missing", "0"), "0");

  // Setting another type replaces the value and its type.
  prefs.SetString("i", "text");
  EXPECT_EQ(prefs.GetInt("i", -1), -1);
  EXPECT_EQ(prefs.GetString("i"), "text");
}

TEST(PreferenceStore, DeletionsAreSaved) {
  TempFolder dir;
  {
    PreferenceStore prefs(dir.Path());
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.SetInt("c", 3);
    // Saving before the deletion puts "a" on disk, so the second save has to remove it from the
    // file and not merely skip it.
    ASSERT_TRUE(prefs.Save());
    prefs.DeleteKey("a");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(prefs.HasKey("b"));
    ASSERT_TRUE(prefs.Save());
  }
  {
    PreferenceStore prefs(dir.Path());
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("c"), 3);
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("b"));
    ASSERT_TRUE(prefs.Save());
  }
  EXPECT_FALSE(PreferenceStore(dir.Path()).HasKey("c"));
}

TEST(PreferenceStore, DamagedFileIsMovedAsideAndReadsEmpty) {
  // In order: no text at all, an object cut short, an array, a string, an object with text after
  // it, and bytes that are not UTF-8. None of them is a single JSON object, which is what the
  // store needs at the top level.
  const char* damaged[] = {"", "{\"a\": {\"type\": \"int\", \"value\": 1", "[1, 2]", "\"text\"",
                           "{\"a\":1} trailing", "\xff\xfe{}"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    TempFolder dir;
    dir.WriteText("prefs.json", text);
    LogCapture cap;
    PreferenceStore prefs(dir.Path());
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "moved aside"));
    const auto entries = dir.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].rfind("prefs.json.damaged-", 0), 0u);

    // The store works on: the next save writes a fresh file beside the backup.
    prefs.SetInt("a", 5);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(PreferenceStore(dir.Path()).GetInt("a"), 5);
    // The backup and the new prefs.json. The damaged file had been moved away, so the save found
    // nothing to turn into a last-good copy.
    EXPECT_EQ(dir.Entries().size(), 2u);
  }
}

TEST(PreferenceStore, ADamagedOrTooDeepFileFallsBackToItsLastGoodCopy) {
  // The brackets balance, so depth is the one thing wrong with this text. It stores 0 for
  // privacy_policy while the good copy stores 1, so a value taken from the damaged file would
  // show.
  const std::string deep = R"({"privacy_policy": {"type": "int", "value": 0}, "x": )" +
                           std::string(100000, '[') + std::string(100000, ']') + "}";
  for (const std::string& damage : {std::string("{\"privacy_policy\": {\"ty"), deep}) {
    // The trace is cut to 24 characters because the deep text is over 200000 long.
    SCOPED_TRACE(damage.substr(0, 24));
    TempFolder dir;
    {
      PreferenceStore prefs(dir.Path());
      prefs.SetInt("privacy_policy", 1);
      ASSERT_TRUE(prefs.Save());
      // The change gives the second save something to write; a save with no changes would not
      // replace the file.
      prefs.SetInt("Sound", 0);
      ASSERT_TRUE(prefs.Save());  // the first file is now the last-good copy
    }
    dir.WriteText("prefs.json", damage);
    LogCapture cap;
    PreferenceStore prefs(dir.Path());
    // The consent given once is not asked again.
    EXPECT_EQ(prefs.GetInt("privacy_policy"), 1);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "the last-good copy"));
    // The next save puts them back in place.
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(PreferenceStore(dir.Path()).GetInt("privacy_policy"), 1);
  }
}

TEST(PreferenceStore, OpeningSweepsWhatKilledSavesLeft) {
  TempFolder dir;
  // Two kinds of leftovers: a half-written temporary file, and a complete staged file whose value
  // 2 differs from the 1 in prefs.json, so the test can tell which was read.
  dir.WriteText(".prefs.json.tmp-Ab12Cd", "{\"half");
  dir.WriteText("prefs.json.new", "{\"a\": {\"type\": \"int\", \"value\": 2}}");
  dir.WriteText("prefs.json", R"({"a": {"type": "int", "value": 1}})");
  PreferenceStore prefs(dir.Path());
  EXPECT_EQ(prefs.GetInt("a"), 1);  // a staged file that was never swapped in does not count
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"});
}

TEST(PreferenceStore, UnreadableEntriesAreDroppedAndTheRestKept) {
  TempFolder dir;
  // 2147483648 is one above the largest 32-bit int and 1e300 is far beyond the float range of
  // about 3.4e38. The others have a fraction in an int, a value that contradicts its type, a type
  // the store does not know, and no type at all.
  dir.WriteText("prefs.json", R"({
    "good": {"type": "int", "value": 4},
    "big": {"type": "int", "value": 2147483648},
    "fraction": {"type": "int", "value": 1.5},
    "wrongKind": {"type": "string", "value": 3},
    "unknownType": {"type": "bool", "value": true},
    "bare": 7,
    "hugeFloat": {"type": "float", "value": 1e300},
    "text": {"type": "string", "value": "ok"}
  })");
  LogCapture cap;
  PreferenceStore prefs(dir.Path());
  EXPECT_EQ(prefs.GetInt("good"), 4);
  EXPECT_EQ(prefs.GetString("text"), "ok");
  for (const char* key : {"big", "fraction", "wrongKind", "unknownType", "bare", "hugeFloat"}) {
    EXPECT_FALSE(prefs.HasKey(key)) << key;
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, std::string("'") + key + "'")) << key;
  }
}

TEST(PreferenceStore, SaveWritesOnlyWhatChangedAndKeepsValuesOnFailure) {
  TempFolder dir;
  LogCapture cap;
  PreferenceStore unchanged(dir.Path());
  // With nothing changed, Save succeeds without creating a file.
  EXPECT_TRUE(unchanged.Save());
  EXPECT_TRUE(dir.Entries().empty());

  // The data folder is a plain file: the save fails, is logged, and can be retried.
  dir.WriteText("blocked", "");
  PreferenceStore prefs(dir.Path() / "blocked");
  prefs.SetInt("a", 1);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "Could not write"));
  EXPECT_EQ(prefs.GetInt("a"), 1);

  // A store built without a folder works in memory, but its Save fails because there is nowhere to
  // write.
  PreferenceStore memoryOnly;
  memoryOnly.SetInt("a", 1);
  EXPECT_FALSE(memoryOnly.Save());
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "no data folder"));
}

TEST(PreferenceStore, FileThatCannotBeReadIsNeverOverwritten) {
  TempFolder dir;
  // The name exists but is a pipe, not a regular file. An ordinary blocking open for reading would
  // wait for a writer that never comes, and a rename would replace the pipe.
  ASSERT_EQ(::mkfifo((dir.Path() / "prefs.json").c_str(), 0600), 0);
  LogCapture cap;
  PreferenceStore prefs(dir.Path());
  prefs.SetInt("a", 1);
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "exists but could not be read"));
  EXPECT_TRUE(std::filesystem::is_fifo(dir.Path() / "prefs.json"));
  EXPECT_EQ(prefs.GetInt("a"), 1);
}

TEST(PreferenceStore, TextThatIsNotUtf8IsSavedWithoutThrowing) {
  TempFolder dir;
  PreferenceStore prefs(dir.Path());
  // The literal is split because a hex escape takes all hex digits that follow: "\xffb" would be
  // one escape instead of the byte ff and then b.
  prefs.SetString("bad", "a\xff" "b");
  ASSERT_TRUE(prefs.Save());
  // Only the key is checked, so the test leaves open how the invalid byte is stored.
  EXPECT_TRUE(PreferenceStore(dir.Path()).HasKey("bad"));
}

TEST(PlayerPrefs, FacadeUsesTheFolderItWasGiven) {
  TempFolder dir;
  // The facade is static and its store is shared by the whole process, so the test must point it
  // at its own folder before touching any key.
  PlayerPrefs::SetDirectory(dir.Path());
  PlayerPrefs::SetInt("privacy_policy", 1);
  PlayerPrefs::SetString("CreateAccountTimeKey", "1700000000");
  PlayerPrefs::SetFloat("f", 0.5f);
  EXPECT_TRUE(PlayerPrefs::Save());
  // Set after Save, so it exists in memory alone and must vanish when the directory is set again.
  PlayerPrefs::SetInt("unsaved", 1);

  // Pointing it at the folder again reads what was saved, and only that.
  PlayerPrefs::SetDirectory(dir.Path());
  EXPECT_EQ(PlayerPrefs::GetInt("privacy_policy"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("CreateAccountTimeKey", "0"), "1700000000");
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.5f);
  EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
  PlayerPrefs::DeleteKey("f");
  EXPECT_FALSE(PlayerPrefs::HasKey("f"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("privacy_policy"));

  TempFolder other;
  PlayerPrefs::SetDirectory(other.Path());
  EXPECT_FALSE(PlayerPrefs::HasKey("CreateAccountTimeKey"));
}

}  // namespace
}  // namespace engine
