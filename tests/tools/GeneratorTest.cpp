// The level generator: a described giant and track generated, loaded back and broken down,
// and descriptions with faults refused with the file and the fault named.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "GeneratorSupport.h"
#include "destruction/BlockDestructionChild.h"
#include "destruction/BlockDestructionConditionManager.h"
#include "destruction/BlockDestructionHost.h"
#include "destruction/BlockDestructionParent.h"
#include "destruction/BlockDestructionTrigger.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/testing/LogCapture.h"
#include "play/GamePlayLogic.h"
#include "play/TNTTrigger.h"
#include "tools/giantgen/DescriptionError.h"

using engine::GameObject;
using engine::Vector3Int;
using nlohmann::json;
using Quillmoor::Brakka::BlockDestructionChild;
using Quillmoor::Brakka::BlockDestructionHost;
using Quillmoor::Brakka::BlockDestructionParent;

namespace {

// Body (8 x 6 x 4 voxels, 24 blocks of 2), a head of 8 blocks and two legs of 8 blocks each.
json SmallLevel() {
  // With chunks of 2 voxels the body is 4 x 3 x 2 blocks, the head 2 x 2 x 2 and each leg 1 x 4 x
  // 2, which makes 24 + 8 + 8 + 8 = 48. LegR has no shape of its own and is mirrored from LegL.
  // The faulty cases below edit shapes, parts, segments and objects by index, so their order here
  // matters.
  return json::parse(std::string(R"({
    "scene": "Level_Small",
    "giant": {
      "name": "Small", "position": [0, 0, 50], "voxelSize": 0.5, "chunkSize": 2,
      "palette": {"skin": [0.9, 0.7, 0.6], "cloth": [0.2, 0.3, 0.8]},
      "shapes": [
        {"part": "Body", "color": "cloth", "box": {"min": [-4, 8, -2], "max": [4, 14, 2]}},
        {"part": "Head", "color": "skin", "box": {"min": [-2, 14, -2], "max": [2, 18, 2]}},
        {"part": "LegL", "mirror": "LegR", "color": "cloth", "box": {"min": [2, 0, -2], "max": [4, 8, 2]}}
      ],
      "parts": [
        {"name": "Body", "dir": "Positive_Y"},
        {"name": "Head", "parent": "Body", "dir": "Positive_Y"},
        {"name": "LegL", "parent": "Body", "dir": "Negative_Y"},
        {"name": "LegR", "parent": "Body", "dir": "Negative_Y"}
      ],
      "collapse": [["LegL", "LegR"]],
      "weakPoints": [{"part": "Head"}],
      "components": [{"type": "Kong", "fields": {"Head": "@Head"}}]
    },
    "track": {"width": 6, "startHeight": 2, "spawns": 2,
      "segments": [{"length": 20}, {"length": 10, "rise": -2}, {"length": 10}],
      "features": [{"tnt": {"at": 44}}, {"nitro": {"at": 8}}],
      )") + gentest::kTheme + R"(},
    "objects": [{"name": "HeadTrigger", "collider": "trigger", "position": [0, 1, 30],
                 "components": [{"type": "BlockDestructionTrigger", "fields": {"destructionParent": "@Head"}}]}]
  })");
}

// Asks the current runtime, so it may be called only while the test's runner is alive.
template <class T>
T* FindComponent() {
  return engine::Runtime::Current().FindObjectOfType<T>(true);
}

}  // namespace

// Describe, generate, load, break blocks, collapse.
TEST(Generator, GeneratedGiantLoadsBreaksAndCollapses) {
  gentest::TempFolder folder;
  const std::string file = folder.Write("Level_Small.json", SmallLevel().dump(1));
  const giantgen::GeneratedLevel level = gentest::Generate(file);
  EXPECT_EQ(level.output, "Scenes/Level_Small");
  EXPECT_EQ(level.blocks, 48);
  // Looks for a fragment in the generator's notes, where it reports what it left out. The three
  // checks below make sure that the giant's script, the nitro pad and the spawn points were really
  // built.
  auto noted = [&](const std::string& fragment) {
    for (const std::string& n : level.notes)
      if (n.find(fragment) != std::string::npos) return true;
    return false;
  };
  EXPECT_FALSE(noted("Small: Kong left out"));
  EXPECT_FALSE(noted("Track/Nitro1: NoxTrigger left out"));
  EXPECT_FALSE(noted("GamePlayLogic.SpawnTransform left out"));
  // Generates a second time from the same file. The committed scenes can be compared byte for byte
  // only if the output never varies.
  EXPECT_EQ(level.text, gentest::Generate(file).text) << "the same description gives the same file";

  engine::testing::Runner runner;
  engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
  engine::testing::LogCapture log;
  const auto parsed = engine::SceneDocument::Parse(level.text, "Level_Small");
  ASSERT_TRUE(parsed.document) << parsed.error;
  engine::SceneBuilder::Build(runner.runtime(), *parsed.document, {});
  runner.Frame(0.02);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

  Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance();
  ASSERT_NE(play, nullptr);
  BlockDestructionHost* host = play->Giant.get();
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(host->Valid);
  EXPECT_EQ(host->InitBlockChildCount(), 48);
  ASSERT_EQ(host->Parents.size(), 4u);
  BlockDestructionParent* parts[4];
  // The parents come in the order of the description's "parts" list: Body, Head, LegL, LegR. The
  // names on the next line depend on it.
  for (int i = 0; i < 4; ++i) parts[i] = dynamic_cast<BlockDestructionParent*>(host->Parents[i].get());
  BlockDestructionParent *body = parts[0], *head = parts[1], *legL = parts[2], *legR = parts[3];
  EXPECT_EQ(&body->gameObject(), &host->gameObject()) << "the root part is the giant's own object";
  EXPECT_EQ(head->name(), "Head");
  // Grid axes follow the fill direction: Positive_Y takes (y, z, x), Negative_Y (y, x, z).
  EXPECT_EQ(body->ArraySizes, (Vector3Int{3, 2, 4}));
  // The body's 4 x 3 x 2 blocks in x, y, z read as (3, 2, 4) once taken in the order y, z, x. The
  // head is a cube, so its sizes are the same in any order.
  EXPECT_EQ(head->ArraySizes, (Vector3Int{2, 2, 2}));
  // A leg is 1 block wide, 4 high and 2 deep, which in the order y, x, z gives (4, 1, 2).
  EXPECT_EQ(legL->ArraySizes, (Vector3Int{4, 1, 2}));
  // The first entry joins the ids of all four parts with "|", in the same order as Parents and
  // with the root included.
  EXPECT_EQ(host->ChildrenIds[0], body->ID + "|" + head->ID + "|" + legL->ID + "|" + legR->ID);
  for (BlockDestructionParent* p : parts) EXPECT_EQ(p->HostContainer.get(), host);

  // Blocks: chunk meshes built at start, colliders on the Giant layer, the lowest on the ground.
  float lowest = 1e9f;
  for (BlockDestructionChild* block : runner.runtime().FindObjectsOfType<BlockDestructionChild>(true)) {
    auto* box = block->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The lowest underside over all blocks, found as the collider's world centre less half its
    // height. It must come out at 0, as the legs start at voxel y = 0 and the giant is placed at y
    // = 0.
    lowest = std::min(lowest, block->transform().TransformPoint(box->center()).y - box->size().y * 0.5f);
    EXPECT_NE(block->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(block->gameObject().layer(), 8);
  }
  EXPECT_NEAR(lowest, 0.0f, 1e-4f);

  auto* trigger = FindComponent<BlockDestructionTrigger>();
  ASSERT_NE(trigger, nullptr);
  // The description wrote this field as "@Head", and it must have become a reference to the head
  // part itself.
  EXPECT_EQ(trigger->destructionParent.get(), head);
  ASSERT_NE(FindComponent<TNTTrigger>(), nullptr);

  // Breaking a leg's lowest slice cuts it; both legs cut collapse the giant, which carries the head.
  int headBreaks = 0;
  // Subscribed before any block breaks, so that the count covers the whole collapse.
  head->OnBreak.Add([&] { ++headBreaks; });
  Korvane::BlockDestructionConditionManager* rule = host->ConditionMgr();
  ASSERT_NE(rule, nullptr);
  for (BlockDestructionParent* leg : {legL, legR}) {
    // Checked before each leg. On the second pass one leg is already cut, which proves that a
    // single leg does not meet the rule.
    EXPECT_FALSE(rule->IsConditionPassed());
    for (int z = 0; z < 2; ++z) {
      // Negative_Y counts downwards, so index 3 of 4 is the slice at the ground. The leg is one
      // block wide, and z = 0 and 1 make up the whole slice.
      BlockDestructionChild* block = leg->ChildBlockAt({3, 0, z});
      ASSERT_NE(block, nullptr);
      // One point of damage is enough to destroy a block, and it happens within the call, with no
      // frame in between.
      block->ReceiveDamage(1);
      EXPECT_TRUE(block->Destroyed);
    }
    EXPECT_TRUE(leg->HasFullSeperation());
  }
  // The collapse has followed from the last block's damage alone: no frame has run since the loop,
  // yet the body has fallen and the game is won.
  EXPECT_TRUE(rule->IsConditionPassed());
  EXPECT_TRUE(body->Destroyed) << "the root part fell";
  EXPECT_EQ(headBreaks, 1) << "the head was carried along";
  EXPECT_TRUE(play->gameWin) << "the giant's script wins on its head";
  // Two blocks from each leg make 4, and the body adds its 24, so the count is 28. The legs'
  // remaining blocks and the head's 8 are not in it.
  EXPECT_EQ(rule->GetCurrentRemoveBlockCount(), 4 + 24) << "the broken blocks, then the body's own as it fell";
  // Lets the collapsed giant run on for 0.2 seconds. No values are checked afterwards; the frames
  // only have to complete.
  runner.Frames(10, 0.02);
}

// A description with a fault is refused, naming its file and the fault.
TEST(Generator, FaultyDescriptionsAreRefusedWithTheFileAndTheFault) {
  // Each case edits a fresh copy of the small level. "what" labels a failure, and "fault" is a
  // piece of the message that must be reported, not the whole text.
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    const char* fault;
  };
  // Every edit breaks one rule. A rise of -1 leaves the road's end at 2 - 1 = 1, and a giant at z
  // = 30 stands within the 40 long track. The last two cases pass the description's own checks and
  // are refused only when the engine builds the scene.
  const Case cases[] = {
      {"misspelt key", [](json& d) { d["giant"]["colour"] = 1; }, "giant: unknown key \"colour\""},
      {"unknown part", [](json& d) { d["giant"]["shapes"][0]["part"] = "Tail"; },
       "giant.shapes[0].part: names the part \"Tail\", which \"parts\" does not list"},
      {"empty part",
       [](json& d) { d["giant"]["parts"].push_back({{"name", "Tail"}, {"parent", "Body"}, {"dir", "Negative_Z"}}); },
       "the part \"Tail\" has no voxels"},
      {"part in two pieces",
       [](json& d) {
         // Adds a single block, 2 voxels each way, that starts at x = 10. The head's own box ends
         // at x = 2, so the two pieces share no face.
         d["giant"]["shapes"].push_back(
             {{"part", "Head"}, {"color", "skin"}, {"box", {{"min", {10, 10, 0}}, {"max", {12, 12, 2}}}}});
       },
       "the blocks of Head do not all join face to face"},
      {"off the ground",
       [](json& d) {
         // Raises the bottom of LegL to y = 2. LegR is its mirror and rises too, so no voxel is
         // left at y = 0.
         d["giant"]["shapes"][2]["box"]["min"][1] = 2;
       },
       "must stand on the ground: its lowest voxel lies at y = 2"},
      {"parts in a loop",
       [](json& d) {
         // The two legs name each other as parent, so following the parents from either one never
         // reaches the body.
         d["giant"]["parts"][2]["parent"] = "LegR";
         d["giant"]["parts"][3]["parent"] = "LegL";
       },
       "the parts' parents run in a loop"},
      {"track in the air", [](json& d) { d["track"]["segments"][1]["rise"] = -1; }, "the track must end on the ground"},
      {"giant on the track", [](json& d) { d["giant"]["position"][2] = 30; }, "the giant stands on the track"},
      {"reference to nothing",
       [](json& d) { d["objects"][0]["components"][0]["fields"]["destructionParent"] = "@Nope"; },
       "\"@Nope\" names no single object of the level"},
      {"missing material", [](json& d) { d["track"]["theme"]["road"] = "Materials/Level/Nope"; },
       "building it, the engine reported:"},
      {"wrong field type",
       [](json& d) { d["objects"][0]["components"][0]["fields"]["destructionParent"] = json::array({1, 2}); },
       "building it, the engine reported:"},
  };
  for (const Case& c : cases) {
    gentest::TempFolder folder;
    json d = SmallLevel();
    c.edit(d);
    const std::string file = folder.Write("Level_Small.json", d.dump(1));
    try {
      gentest::Generate(file);
      // Reached only if the faulty description was accepted, as a refusal jumps to the catch. An
      // exception of any other type is not caught here and fails the test as well.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const giantgen::DescriptionError& e) {
      // The error has to carry the path exactly as it was passed in, so that the author of a level
      // knows which file to open.
      EXPECT_EQ(e.file(), file) << c.what;
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << c.what << ": " << e.what();
    }
  }
  gentest::TempFolder folder;
  // The text stops after a comma with its brace still open, so parsing fails before any rule about
  // levels is applied.
  const std::string broken = folder.Write("Level_Broken.json", "{\"scene\": \"Level_Broken\", ");
  EXPECT_THROW(
      {
        try {
          giantgen::LevelDescription::Load(broken);
        } catch (const giantgen::DescriptionError& e) {
          EXPECT_NE(std::string(e.what()).find(broken + ": is not valid JSON"), std::string::npos);
          // Thrown on after the message has been checked, because EXPECT_THROW must still see the
          // exception leave the block.
          throw;
        }
      },
      giantgen::DescriptionError);
}

// Fragments merge under the file that includes them; parts named again replace the earlier entry.
TEST(Generator, IncludedFragmentsMergeUnderTheIncludingFile) {
  gentest::TempFolder folder;
  json d = SmallLevel();
  // Copied from the level before the edits below, so the fragment keeps the original palette,
  // shapes and parts.
  json fragment = {{"giant", {{"palette", d["giant"]["palette"]}, {"shapes", d["giant"]["shapes"]},
                              {"parts", d["giant"]["parts"]}}}};
  folder.Write("figures/small.json", fragment.dump());
  // The include is given relative to the folder that holds the level's own file.
  d["include"] = {"figures/small.json"};
  // With the shapes removed here, the three found after loading can have come only from the
  // fragment.
  d["giant"].erase("shapes");
  // Gives skin a new colour and does not mention cloth. After the merge skin is the new one and
  // cloth is still the fragment's, so objects merge key by key.
  d["giant"]["palette"] = {{"skin", {1, 0, 0}}};
  d["giant"]["parts"] = json::array({{{"name", "Head"}, {"parent", "Body"}, {"dir", "Positive_Z"}}});
  const giantgen::LevelDescription loaded =
      giantgen::LevelDescription::Load(folder.Write("Level_Small.json", d.dump()));
  const json& giant = loaded.document["giant"];
  EXPECT_EQ(giant["palette"]["skin"], json::array({1, 0, 0}));
  EXPECT_EQ(giant["palette"]["cloth"], SmallLevel()["giant"]["palette"]["cloth"]);
  // Parts merge by name: the fragment's four and the one named again still make four, not five.
  ASSERT_EQ(giant["parts"].size(), 4u);
  // The replaced head keeps its place at index 1, with the new direction.
  EXPECT_EQ(giant["parts"][1]["dir"], "Positive_Z");
  EXPECT_EQ(giant["shapes"].size(), 3u);
}
