// Giants from .vox models: parts by palette colour and by region, and a model from a real editor.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "GeneratorSupport.h"
#include "engine/vox_bytes.h"
#include "tools/giantgen/DescriptionError.h"

using nlohmann::json;

namespace {

// Only the vox source and the part list differ between the tests. The track is assembled as text,
// because kTheme is spliced in behind the trailing comma of the raw string. So kTheme has to read
// as a JSON object member without its own closing brace; anything else makes json::parse throw.
json VoxLevel(const json& vox, const json& parts) {
  return {{"scene", "Level_Vox"},
          {"giant", {{"name", "Statue"}, {"position", {0, 0, 40}}, {"voxelSize", 0.5}, {"chunkSize", 2},
                     {"vox", vox}, {"parts", parts}}},
          {"track", json::parse(std::string(R"({"width": 6, "startHeight": 0, "spawns": 1,
                                                 "segments": [{"length": 20}], )") +
                                gentest::kTheme + "}")}};
}

// The search resumes one character after each hit, so overlapping matches count too.
int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(GeneratorVox, PartsComeFromColoursAndRegions) {
  using vox_bytes::Cell;
  // A 4 x 4 column, 8 high (file z is up): colour 1 below, colour 2 above.
  std::vector<Cell> cells;
  // The loops give 4 x 4 x 8 = 128 cells, with 64 of colour 1 in layers 0 to 3 and 64 of colour 2
  // in layers 4 to 7.
  for (std::uint8_t z = 0; z < 8; ++z)
    for (std::uint8_t x = 0; x < 4; ++x)
      for (std::uint8_t y = 0; y < 4; ++y) cells.push_back({x, y, z, static_cast<std::uint8_t>(z < 4 ? 1 : 2)});
  // An XYZI payload is a 32-bit voxel count followed by four bytes per voxel, here 4 + 128 * 4 =
  // 516 bytes.
  vox_bytes::Bytes xyzi;
  vox_bytes::PutU32(xyzi, static_cast<std::uint32_t>(cells.size()));
  for (const Cell& c : cells) xyzi.insert(xyzi.end(), {c.x, c.y, c.z, c.color});
  const vox_bytes::Bytes file =
      vox_bytes::File({vox_bytes::Size(4, 4, 8), vox_bytes::Chunk("XYZI", xyzi), vox_bytes::Rgba(90)});
  gentest::TempFolder folder;
  folder.Write("statue.vox", std::string(file.begin(), file.end()));

  const json parts = json::array({{{"name", "Body"}, {"dir", "Positive_Y"}},
                                  {{"name", "Head"}, {"parent", "Body", }, {"dir", "Positive_Y"}},
                                  {{"name", "Hat"}, {"parent", "Head"}, {"dir", "Positive_Y"}}});
  // The region is written in the giant's own axes, with y up and x and z centred on the column, so
  // file layers 6 and 7 become y 6 to 8. Those voxels have colour 2 as well, so the region has to
  // win over the colour for the Hat to get them from the Head.
  const json vox = {{"file", "statue.vox"},
                    {"colors", {{"1", "Body"}, {"2", "Head"}}},
                    {"regions", json::array({{{"part", "Hat"}, {"min", {-2, 6, -2}}, {"max", {2, 8, 2}}}})}};
  const giantgen::GeneratedLevel level =
      gentest::Generate(folder.Write("Level_Vox.json", VoxLevel(vox, parts).dump()));
  // 4 x 8 x 4 voxels in blocks of 2: 2 x 4 x 2 blocks, two layers each of body, head and hat.
  EXPECT_EQ(level.blocks, 16);
  // Layers 0 to 3 make 8 Body blocks, layers 4 and 5 make 4 Head blocks, and layers 6 and 7 make 4
  // Hat blocks.
  EXPECT_EQ(CountOf(level.text, "\"type\":\"VoxelChunkDataMono\""), 16);
  EXPECT_EQ(CountOf(level.text, "\"type\":\"BlockDestructionParent\""), 3);

  // A voxel whose colour no part claims, without a default, is refused.
  const json unlabelled = {{"file", "statue.vox"}, {"colors", {{"1", "Body"}}}};
  // A try block rather than EXPECT_THROW, because the message has to name the colour that went
  // unclaimed.
  try {
    gentest::Generate(folder.Write("Level_Vox.json", VoxLevel(unlabelled, parts).dump()));
    ADD_FAILURE() << "accepted";
  } catch (const giantgen::DescriptionError& e) {
    EXPECT_NE(std::string(e.what()).find("with colour 2 belongs to no part"), std::string::npos) << e.what();
  }
  // The default would accept any voxel, which leaves the absent file as the reason to refuse.
  const json missing = {{"file", "nowhere.vox"}, {"default", "Body"}};
  EXPECT_THROW(gentest::Generate(folder.Write("Level_Vox.json", VoxLevel(missing, parts).dump())),
               giantgen::DescriptionError);
}

TEST(GeneratorVox, GiantFromARealEditorsModel) {
  const std::filesystem::path deer = std::filesystem::path(GIANTS_SHARED_ASSETS_DIR) / "vox" / "deer.vox";
  if (!std::filesystem::exists(deer)) GTEST_SKIP() << "no sample models at " << deer.parent_path();
  gentest::TempFolder folder;
  const json parts = json::array({{{"name", "Body"}, {"dir", "Positive_Y"}}});
  // The default part takes the voxels whatever palette the model uses, so the test needs no
  // knowledge of its colours.
  const json vox = {{"file", deer.string()}, {"default", "Body"}};
  json level = VoxLevel(vox, parts);
  // Replaces the 2 set by VoxLevel, so the model is cut into larger blocks.
  level["giant"]["chunkSize"] = 4;
  const giantgen::GeneratedLevel out = gentest::Generate(folder.Write("Level_Vox.json", level.dump()));
  EXPECT_GT(out.blocks, 10);
}
