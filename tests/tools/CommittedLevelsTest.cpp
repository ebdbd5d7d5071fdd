// The committed level scenes: each one the level table names loads headless without a complaint,
// stands its giant on the ground and names only resources that exist; and regenerating them
// from their descriptions gives the committed files byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "GeneratorSupport.h"
#include "data/ConfigSheet.h"
#include "destruction/BlockDestructionChild.h"
#include "destruction/BlockDestructionHost.h"
#include "destruction/BlockDestructionParent.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/LogCapture.h"
#include "play/GamePlayLogic.h"
#include "tools/giantgen/LevelTable.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Both folders come from macros the build must define. Resources hold the generated scenes,
// descriptions the sources they are generated from.
const fs::path kResources = GIANTS_RESOURCES_DIR;
const fs::path kDescriptions = fs::path(GIANTS_SOURCE_DIR) / "tools" / "levels";

// Reads in binary mode so that line endings are compared as they stand. A file that cannot be
// opened gives an empty string, which then fails at the comparison or the JSON parse.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

giantgen::LevelTable Table() { return giantgen::LevelTable::Load((kDescriptions / "levels.json").string()); }

// Every text value in the file that names a resource by path.
void ResourcePaths(const json& v, std::set<std::string>& out) {
  // Only values are looked at, since iterating a JSON object yields its values and not its keys.
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // The root must stand at the very start of the text, so a sentence that merely mentions
    // "Prefabs/" is not taken for a path.
    for (const char* root : {"Materials/", "Prefabs/", "Sounds/", "Textures/"})
      if (s.rfind(root, 0) == 0) out.insert(s);
  } else if (v.is_array() || v.is_object()) {
    for (const json& e : v) ResourcePaths(e, out);
  }
}

}  // namespace

TEST(CommittedLevels, TheTableNamesOnlyGeneratedLevelsEasyOnesFirst) {
  const giantgen::LevelTable table = Table();
  ASSERT_EQ(table.groups.size(), 3u);
  // Collects the file names, without extension, of the descriptions that begin with "Level_", to
  // check the table against.
  std::set<std::string> described;
  for (const auto& e : fs::directory_iterator(kDescriptions))
    if (e.path().filename().string().rfind("Level_", 0) == 0) described.insert(e.path().stem().string());
  for (const auto& group : table.groups) {
    // A group may name a scene more than once. Counting the distinct names keeps repeats from
    // making up the fifteen.
    const std::set<std::string> distinct(group.begin(), group.end());
    EXPECT_GE(distinct.size(), 15u);
    for (const std::string& scene : distinct) EXPECT_TRUE(described.count(scene)) << scene << " has no description";
  }
  EXPECT_EQ(table.groups[0].front(), "Level_Kong") << "the first level has no hazards";
  // The committed table is the generated one.
  EXPECT_EQ(Read(kResources / "Korvane" / "Config" / "ConfigLevels.csv"), table.CsvText());
}

TEST(CommittedLevels, EveryLevelLoadsWithItsGiantStandingOnTheGround) {
  for (const std::string& scene : Table().Scenes()) {
    SCOPED_TRACE(scene);
    const json file = json::parse(Read(kResources / "Scenes" / (scene + ".json")));
    std::set<std::string> paths;
    ResourcePaths(file, paths);
    // A new runner for each scene, so that nothing from the level before can hide a fault or cause
    // one. The resources path is set again with it.
    engine::testing::Runner runner;
    engine::Application::SetResourcesPath(kResources.string());
    for (const std::string& path : paths)
      EXPECT_TRUE(engine::Resources::Locate(path, {".json", ".wav", ".png"})) << "names the missing " << path;

    // Capturing starts before the load and lasts through the first frame. Even a warning fails the
    // level, as only Info entries are accepted.
    engine::testing::LogCapture log;
    ASSERT_TRUE(engine::SceneManager::LoadScene(scene).IsValid());
    runner.Frame(0.02);
    for (const engine::LogEntry& e : log.Entries())
      EXPECT_EQ(e.level, engine::LogLevel::Info) << e.text;

    Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance();
    ASSERT_NE(play, nullptr);
    Quillmoor::Brakka::BlockDestructionHost* giant = play->Giant.get();
    ASSERT_NE(giant, nullptr);
    EXPECT_TRUE(giant->Valid);
    EXPECT_GT(giant->InitBlockChildCount(), 100);
    // Each piece has to be a BlockDestructionParent whose grid exists; a piece of another type
    // makes the cast null and stops the test.
    for (const auto& piece : giant->Parents) {
      auto* part = dynamic_cast<Quillmoor::Brakka::BlockDestructionParent*>(piece.get());
      ASSERT_NE(part, nullptr);
      EXPECT_TRUE(part->HasGrid()) << part->name();
    }
    // Starts far above any block so that the first one replaces it. If no block were found, the
    // value would stay and the check against the foot would fail.
    float lowest = 1e9f;
    for (auto* block : runner.runtime().FindObjectsOfType<Quillmoor::Brakka::BlockDestructionChild>(true)) {
      const auto* box = block->GetComponent<engine::BoxCollider>();
      ASSERT_NE(box, nullptr);
      // The underside is the collider's world centre less half its height. The size is not scaled
      // or turned into world space, so this relies on blocks that are upright and unscaled.
      lowest = std::min(lowest, block->transform().TransformPoint(box->center()).y - box->size().y * 0.5f);
    }
    // A flying giant has left the ground by the first frame: its blocks stand on its own foot.
    const float foot = giant->transform().position().y;
    EXPECT_NEAR(lowest - foot, 0.0f, 1e-3f) << "the giant's lowest block stands on its foot";
    EXPECT_GE(foot, 0.0f) << "and no lower than the ground, y = 0";
    engine::GameObject* ground = engine::GameObject::Find("Ground");
    ASSERT_NE(ground, nullptr);
    const engine::Vector3 g = ground->transform().position(), s = ground->transform().localScale();
    // The ground's scale is used as its full height, so the top is the centre plus half of it: a
    // ground 1 high would have its centre at y = -0.5.
    EXPECT_NEAR(g.y + s.y * 0.5f, 0.0f, 1e-4f) << "the ground's top is y = 0";
    const engine::Vector3 at = giant->transform().position();
    // This and the next check place the giant's position inside the ground's edges in x and z.
    // They do not cover its full width.
    EXPECT_LT(std::fabs(at.x - g.x), s.x * 0.5f);
    EXPECT_LT(std::fabs(at.z - g.z), s.z * 0.5f);
  }
}

TEST(CommittedLevels, RegeneratingReproducesTheCommittedFiles) {
  int described = 0;
  for (const auto& e : fs::directory_iterator(kDescriptions)) {
    // Every description at the top (levels, the harness, its projectile); the table aside.
    if (e.path().extension() != ".json" || e.path().filename() == "levels.json") continue;
    // Counted so that an empty or misplaced folder cannot pass: the loop would compare nothing,
    // and the minimum below would fail.
    ++described;
    SCOPED_TRACE(e.path().filename().string());
    const giantgen::GeneratedLevel level = gentest::Generate(e.path().string());
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole scene files.
    EXPECT_TRUE(level.text == Read(kResources / (level.output + ".json")))
        << "run tools/generate_levels.sh and commit the result";
  }
  EXPECT_GE(described, 20);
  const std::string buildList = Read(kResources / "Scenes" / "build.json");
  std::vector<std::string> scenes = Table().Scenes();
  scenes.push_back("DestructionHarness");
  // Merging scenes that are already listed must return the same text, so a level missing from the
  // build list shows up as a difference. The harness is added by hand because the level table does
  // not name it.
  EXPECT_EQ(giantgen::BuildListWith(buildList, scenes, "build.json"), buildList);
}
