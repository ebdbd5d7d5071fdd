/*
 * Checks the sources of the game's texts: the CSV table of system strings, which follows the
 * device language, and the XML table, which follows the language chosen through Localization. It
 * also covers the fonts that go with a language. Tests that need a table of their own write it to
 * a temporary folder and point the resources path there before the first lookup. The device
 * language is forced through a static call, so the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LaunchTestSupport.h"
#include "data/KorvaneLocalization.h"
#include "data/LocalizationFontsData.h"
#include "engine/core/GameObject.h"
#include "data/LanguageManager.h"
#include "data/LocalizationReader.h"
#include "engine/testing/LogCapture.h"

using Korvane::Localization;
using Languages = Korvane::Localization::Languages;

namespace {

class LocalizationTest : public ::testing::Test, public launchtest::LaunchTest {
 protected:
  // The forced language belongs to the application and not to the test, so it is undone here
  // before the next test starts.
  ~LocalizationTest() override { engine::Application::ForceSystemLanguage(""); }
};

}  // namespace

// The device language is looked up at each call, so the same manager answers in German and then in
// English. Chinese has no texts of its own here and gets the English ones, while an unknown key
// comes back unchanged.
TEST_F(LocalizationTest, SystemStringsFollowTheDeviceLanguage) {
  const LanguageManager& lm = LanguageManager::Instance();
  engine::Application::ForceSystemLanguage("German");
  EXPECT_EQ(lm.GetSystemString("submit"), "Senden");
  engine::Application::ForceSystemLanguage("Chinese");
  EXPECT_EQ(lm.GetSystemString("submit"), "Submit");
  EXPECT_EQ(lm.GetSystemString("no_such_key"), "no_such_key");
  // The per-key table is never loaded: every key answers itself.
  EXPECT_EQ(lm.GetString("submit"), "submit");
  EXPECT_EQ(lm.GetLanguateItem("submit"), nullptr);
  // A missing key answers itself, so a different answer proves that the row exists. The device is
  // still set to Chinese, so this covers the English fallback.
  for (const char* key : {"rate_click_star", "rate_enjoy", "submit", "rate_thx_feedback"})
    EXPECT_NE(lm.GetSystemString(key), key);
}

// Upper and lower case are treated alike for en, and anything not recognised becomes en. DE is
// among those, although the device name German does lead to German texts, so codes and device
// names are two separate mappings.
TEST_F(LocalizationTest, ColumnCodes) {
  EXPECT_EQ(LanguageSData::GetLanguageOf("en"), "en");
  EXPECT_EQ(LanguageSData::GetLanguageOf("EN"), "en");
  EXPECT_EQ(LanguageSData::GetLanguageOf("DE"), "en");
  EXPECT_EQ(LanguageSData::GetLanguageOf("jp"), "jp");
  EXPECT_EQ(LanguageSData::GetLanguageOfDevice("Korean"), "kr");
  EXPECT_EQ(LanguageSData::GetLanguageOfDevice("Italian"), "en");
}

TEST_F(LocalizationTest, MissingColumnAndBrokenTable) {
  // A private resources folder: its table lacks the de column, and a second one is broken.
  engine::testing::TempFolder res;
  engine::Application::SetResourcesPath(res.Path().string());
  // The rows are the column names, the column types, a line with a dash, and then the data. A
  // German device asks for the de column, which this table does not have.
  res.WriteText("system_language.csv", "key,en\nstring,string\n-\nonly_en,Hello\n");
  engine::Application::ForceSystemLanguage("German");
  // A manager of its own, so that a table already loaded by the shared instance plays no part.
  LanguageManager own;
  EXPECT_EQ(own.GetSystemString("only_en"), "");  // a found row without the column: not the key
  engine::testing::LogCapture cap;
  engine::testing::TempFolder res2;  // a fresh folder: resources are cached by path
  engine::Application::SetResourcesPath(res2.Path().string());
  // An unknown column type is logged and the table yields no rows, so the key comes back as its
  // own answer. In the table before, the row was found and the answer was empty.
  res2.WriteText("system_language.csv", "key,en\nstring,nonsense\n-\nbroken,x\n");
  LanguageManager broken;
  EXPECT_EQ(broken.GetSystemString("broken"), "broken");
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "error type:nonsense"));
}

TEST_F(LocalizationTest, XmlTableTranslatesOnceALanguageIsChosen) {
  Localization::Initialize();
  // Until a language has been chosen, the text asked for is returned as it is.
  EXPECT_EQ(Localization::Get("Play"), "Play");
  int raised = 0;
  int handle = Localization::changed().Add([&] { ++raised; });
  // Choosing standard raises no change event, so the counter must still be 0 here.
  Localization::SetCurrent(Languages::standard);
  EXPECT_EQ(raised, 0);
  Localization::SetCurrent(Languages::de_de);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Localization::Current(), Languages::de_de);
  EXPECT_EQ(Localization::Get("Play"), "Spielen");
  // A missing entry is made easy to spot: the key in capitals with underscores for blanks, then
  // the language and MISSING. A line break first becomes a bar between blanks, so "Two\nlines"
  // turns into "Two | lines" and ends up as TWO_|_LINES.
  EXPECT_EQ(Localization::Get("Play now"), "##PLAY_NOW_de_de_MISSING");
  EXPECT_EQ(Localization::Get("Two\nlines"), "##TWO_|_LINES_de_de_MISSING");
  EXPECT_EQ(Korvane::LocalizationReader::FormatLanguageString("en_us"), "en-US");
  // A table that does not read keeps the language and raises nothing.
  engine::testing::TempFolder res;
  engine::Application::SetResourcesPath(res.Path().string());
  std::filesystem::create_directories(res.Path() / "Localization");
  // The XML breaks off in the middle of a tag and cannot be parsed. The switch to French must then
  // be given up as a whole, with de_de still current and the event count still 1.
  res.WriteText("Localization/Localization.xml", "<Root><string");
  engine::testing::LogCapture cap;
  Localization::SetCurrent(Languages::fr_fr);
  EXPECT_EQ(Localization::Current(), Languages::de_de);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "fr_fr"));
  // The handler refers to the local counter, so it has to go before the counter does.
  Localization::changed().Remove(handle);
}

TEST_F(LocalizationTest, SaveAllThenReadKeepsLineBreaks) {
  Korvane::LocalizationReader reader;
  std::map<std::string, Korvane::LocalizationPairs> table{
      {"Hello\nworld", {{"en_us", "Hello\nworld"}, {"de_de", "Hallo\nWelt"}, {"fr_fr", ""}}},
      {"Bye", {{"de_de", "Tschüss\\nbis bald"}}}};
  reader.SaveAll(table);
  // SaveAll writes below the data folder while the reader takes its table from the resources path.
  // The file is therefore copied to a new resources folder before it is read back.
  const auto saved = data.Path() / "Resources" / "Localization" / "Localization.xml";
  ASSERT_TRUE(std::filesystem::exists(saved));
  engine::testing::TempFolder res;
  std::filesystem::create_directories(res.Path() / "Localization");
  std::filesystem::copy_file(saved, res.Path() / "Localization" / "Localization.xml");
  engine::Application::SetResourcesPath(res.Path().string());
  std::map<std::string, std::string> german;
  reader.Read("de_de", german);
  // Line breaks are stored as a bar between blanks, in keys as well as in texts. Lookups in the
  // raw map need that form, and FormatValue turns it back into real breaks.
  EXPECT_EQ(german.at("Hello | world"), "Hallo | Welt");
  // The text was saved with a backslash and an n as two characters, and reading makes a real line
  // break of them.
  EXPECT_EQ(german.at("Bye"), "Tschüss\nbis bald");
  EXPECT_EQ(Localization::FormatValue(german.at("Hello | world")), "Hallo\nWelt");
  std::map<std::string, std::string> french;
  reader.Read("fr_fr", french);
  EXPECT_TRUE(french.empty());  // empty texts are not written
  std::map<std::string, Korvane::LocalizationPairs> all;
  reader.ReadAll(all);
  // Three languages went in, but the empty French text was not written, which leaves en_us and
  // de_de.
  EXPECT_EQ(all.at("Hello | world").size(), 2u);
}

TEST_F(LocalizationTest, RepeatedKeys) {
  engine::testing::TempFolder res;
  std::filesystem::create_directories(res.Path() / "Localization");
  res.WriteText("Localization/Localization.xml",
                "<Root><string value='b'><de_de>1</de_de></string><string value='a'><de_de>2</de_de></string>"
                "<string value='b'><de_de>3</de_de></string></Root>");
  engine::Application::SetResourcesPath(res.Path().string());
  Korvane::LocalizationReader reader;
  std::map<std::string, std::string> read;
  // Entries are added as they are read: b, then a, then the second b throws. The caller's map
  // therefore holds two entries after the failure.
  EXPECT_THROW(reader.Read("de_de", read), std::runtime_error);
  EXPECT_EQ(read.size(), 2u);  // what came before the repeat stays
  engine::testing::LogCapture cap;
  // The old entry shows that ReadAll clears the map it is given. Unlike Read, it does not throw on
  // a repeated key but logs the exception once, lists the keys in sorted order with the repeat,
  // and leaves the map empty.
  std::map<std::string, Korvane::LocalizationPairs> all{{"old", {}}};
  reader.ReadAll(all);
  EXPECT_TRUE(all.empty());
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "a\nb\nb\n"));
  EXPECT_EQ(cap.Count(engine::LogLevel::Exception), 1);
}

TEST_F(LocalizationTest, FontsAreLoadedPerLanguageAndKeptForTheLastOneAskedFor) {
  engine::testing::TempFolder res;
  engine::Application::SetResourcesPath(res.Path().string());
  std::filesystem::create_directories(res.Path() / "Fonts");
  // Only the file names matter here, as the content is not a real font. The two extensions differ
  // because the configured paths have none and the lookup must find either.
  for (const char* name : {"English.ttf", "German.otf"}) std::ofstream(res.Path() / "Fonts" / name) << "font";
  auto* fonts = engine::GameObject::Create("Fonts")->AddComponent<Korvane::LocalizationFontsData>();
  fonts->fontPaths = {"", "Fonts/English", "Fonts/German"};  // standard, en_us, de_de

  const Korvane::LocalizedFont* german = fonts->GetInternal(Languages::de_de);
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(german->path, "Fonts/German");
  EXPECT_EQ(german->file.filename(), "German.otf");
  EXPECT_EQ(fonts->current, Languages::de_de);
  const Korvane::LocalizedFont* english = fonts->GetInternal(Languages::en_us);
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->path, "Fonts/English");
  // Each successful request moves current to its language, so it has followed from German to
  // English.
  EXPECT_EQ(fonts->current, Languages::en_us);

  engine::testing::LogCapture cap;
  // The list has three paths and zh_tw lies beyond its end, so the answer is null with an error in
  // the log and no read past the list.
  EXPECT_EQ(fonts->GetInternal(Languages::zh_tw), nullptr) << "no path that far down the list";
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "no font path for zh_tw"));
  EXPECT_EQ(Korvane::LocalizationFontsData::instance(), fonts) << "Get() asks the scene's instance";
}
