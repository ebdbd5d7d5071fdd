// Resources: text by path without extension, refused paths, the cache and its release.

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/GC.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneDocument.h"
#include "engine/testing/LogCapture.h"
#include "scene_support.h"
#include "storage_temp_folder.h"

namespace {

using engine::Resources;
using engine::testing::LogCapture;

// The alias takes the whole fixture from SceneTest, whose res writes files under the resources
// folder and whose runner drives frames, so the tests below need no setup of their own.
class ResourcesTest : public scenetest::SceneTest {};

TEST_F(ResourcesTest, TextIsFoundByPathWithOrWithoutItsExtension) {
  // Four different extensions are written so that the lookup without one has to find each of them.
  // The stems differ too, so no lookup here has two candidates.
  res.Write("Korvane/Config/ConfigLevels.csv", "id,scene\n0,Level1\n");
  res.Write("system_language.txt", "key,en\n");
  res.Write("Data/Table.json", "{}");
  res.Write("Localization/Localization.xml", "<Root/>");
  EXPECT_EQ(Resources::LoadText("Korvane/Config/ConfigLevels"), "id,scene\n0,Level1\n");
  EXPECT_EQ(Resources::LoadText("Korvane/Config/ConfigLevels.csv"), "id,scene\n0,Level1\n");
  EXPECT_EQ(Resources::LoadText("system_language"), "key,en\n");
  EXPECT_EQ(Resources::LoadText("Data/Table"), "{}");
  EXPECT_EQ(Resources::LoadText("Localization/Localization"), "<Root/>");

  // A well-formed path that matches nothing is a warning with an empty result, while the refused
  // paths in the next test are logged as errors.
  LogCapture cap;
  EXPECT_EQ(Resources::LoadText("Korvane/Config/Missing"), std::nullopt);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "no text resource 'Korvane/Config/Missing'"));
}

TEST_F(ResourcesTest, PathsOutsideTheResourcesFolderAreRefused) {
  // A file right outside the folder, which a climbing path would reach.
  std::ofstream(res.root().parent_path() / "outside_secret.txt") << "secret";
  // Pairs a path with the reason that must appear in the log line, so a path refused for the wrong
  // reason also fails the test.
  struct Case {
    const char* path;
    const char* why;
  };
  // The third row goes one folder down and two up, which ends one level above the root. A check
  // that looks just at the start of the path would let it through.
  const Case cases[] = {
      {"/etc/hostname", "absolute paths are not resources"},
      {"../outside_secret", "the path climbs out of the resources folder"},
      {"Korvane/../../outside_secret", "the path climbs out of the resources folder"},
      {"", "the path is empty"},
      {"Korvane\\Config", "use '/' between folders"},
  };
  for (const Case& c : cases) {
    // A new capture for each row keeps a message logged for an earlier path from satisfying this
    // one.
    LogCapture cap;
    EXPECT_EQ(Resources::LoadText(c.path), std::nullopt) << c.path;
    EXPECT_FALSE(Resources::LoadTemplate(c.path).valid()) << c.path;
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, std::string("refused '") + c.path + "': " + c.why))
        << c.path;
  }
  // The file was written next to the resources root and not inside it, so the test removes it
  // itself.
  std::filesystem::remove(res.root().parent_path() / "outside_secret.txt");
  // Two dots climb when they are a whole path segment. Here they merely begin a file name, so a
  // plain search for ".." in the text would refuse too much.
  EXPECT_TRUE(Resources::IsSafePath("Korvane/Config/..hidden"));  // not a climb
}

TEST_F(ResourcesTest, RepeatedLoadsComeFromTheCacheUntilUnusedResourcesAreFreed) {
  res.Write("Notes.txt", "first");
  EXPECT_EQ(Resources::LoadText("Notes"), "first");
  // Changing the file on disk makes the source of the next answer visible: "first" can come from
  // the cache alone.
  res.Write("Notes.txt", "second");
  EXPECT_EQ(Resources::LoadText("Notes"), "first");  // no second disk read

  // The release is a request that a later frame carries out, so the operation is still pending
  // until runner.Frame() has run.
  engine::AsyncOperation op = Resources::UnloadUnusedAssets();
  EXPECT_FALSE(op.isDone());
  runner.Frame();
  EXPECT_TRUE(op.isDone());
  EXPECT_FALSE(op.failed());
  EXPECT_EQ(Resources::LoadText("Notes"), "second");
}

TEST_F(ResourcesTest, ATemplateStillHeldSurvivesTheRelease) {
  res.Write("Prefabs/Box.json", R"({"objects": [{"id": 1, "name": "Box"}]})");
  // This handle is what makes the cached template count as used during the first release below.
  engine::Template held = Resources::LoadTemplate("Prefabs/Box");
  res.Write("Prefabs/Box.json", R"({"objects": [{"id": 1, "name": "Crate"}]})");
  Resources::UnloadUnusedAssets();
  runner.Frame();
  // The disk already says "Crate", so "Box" proves that the held template is shared with new loads
  // and not read again. The temporary returned here dies with the statement and keeps nothing
  // alive.
  EXPECT_EQ(Resources::LoadTemplate("Prefabs/Box").document().objects[0].name, "Box");
  // The last handle has to go before the second release is requested, or the old template would
  // survive again.
  held = {};
  Resources::UnloadUnusedAssets();
  runner.Frame();
  EXPECT_EQ(Resources::LoadTemplate("Prefabs/Box").document().objects[0].name, "Crate");
  engine::GC::Collect();  // a no-op request
}

}  // namespace

namespace {

struct Note {
  std::string text;
};
// No RegisterKind call names this type, so loading it takes the path for a kind without a loader.
struct Unregistered {};

// A kind registered the way the engine's folders register theirs.
[[maybe_unused]] const bool kNotes = Resources::RegisterKind<Note>(
    "note", {".note"}, [](const Resources::Source& s) { return std::make_shared<Note>(Note{s.bytes}); });

TEST_F(ResourcesTest, RegisteredKindsShareTheLookupsAndUnknownKindsGiveNothing) {
  res.Write("Notes/first.note", "hello");
  auto note = Resources::Load<Note>("Notes/first");
  ASSERT_TRUE(note);
  EXPECT_EQ(note->text, "hello");
  // Comparing the pointers, not the text, shows that both spellings of the path lead to one cached
  // object.
  EXPECT_EQ(Resources::Load<Note>("Notes/first.note"), note) << "one object per file";
  // The reverse lookup gives the path without its extension.
  EXPECT_EQ(Resources::PathOf(note.get()), "Notes/first");

  LogCapture cap;
  EXPECT_EQ(Resources::Load<Note>("Notes/second"), nullptr);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "no note 'Notes/second'"));
  EXPECT_EQ(Resources::Load<Unregistered>("Notes/first"), nullptr);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "no loader for the kind of 'Notes/first'"));
  // kNotes registered this type during static initialisation, before the test runs, so a second
  // registration returns false and is logged.
  EXPECT_FALSE(Resources::RegisterKind<Note>("note", {}, [](const Resources::Source&) {
    return std::make_shared<Note>();
  }));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "the note kind is registered twice"));
}

// The executable finds its resources beside it or up to two folders above it (the build tree).
TEST(ResourcesNearTheExecutable, AreFoundBesideItOrUpToTwoFoldersAbove) {
  engine::testing::TempFolder tree;
  const auto root = tree.Path();
  std::filesystem::create_directories(root / "resources" / "Scenes");
  std::ofstream(root / "resources" / "Scenes" / "build.json") << R"({"scenes": []})";
  std::filesystem::create_directories(root / "build" / "default" / "deep");
  std::filesystem::create_directories(root / "empty" / "resources");  // no build list: not it
  const std::string expected = (root / "resources").string();
  EXPECT_EQ(engine::Application::FindResourcesNear(root.string()), expected);
  EXPECT_EQ(engine::Application::FindResourcesNear((root / "build").string()), expected);
  EXPECT_EQ(engine::Application::FindResourcesNear((root / "build" / "default").string()), expected);
  // The search covers the start folder and two parents. From "deep" that is deep, default and
  // build, which stops one short of the root; from "default" it is default, build and root, which
  // succeeds.
  EXPECT_EQ(engine::Application::FindResourcesNear((root / "build" / "default" / "deep").string()), "");
  // The nearer "empty/resources" has no Scenes/build.json, so it is passed over and the search
  // goes on to the parent.
  EXPECT_EQ(engine::Application::FindResourcesNear((root / "empty").string()), expected);
  EXPECT_EQ(engine::Application::FindResourcesNear(""), "");
  EXPECT_FALSE(engine::Application::ExecutableDirectory().empty());
}

}  // namespace
