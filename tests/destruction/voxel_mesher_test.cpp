/*
 * Checks how voxel chunks become meshes and how those meshes reach the chunk objects. The first
 * tests build bare components through MesherOf and Chunk and read the returned mesh directly,
 * while the merge test goes one level lower and feeds quads to the greedy mesher itself. The later
 * tests build object hierarchies under a Runner, where a chunk object is matched to its data by a
 * name made from the voxel root divided by the chunk size. Failure cases create a LogCapture
 * before the call and look for the message. A null mesh means a refused chunk; an empty mesh is a
 * valid result.
 */
#include <gtest/gtest.h>

#include <climits>

#include "destruction/VoxelChunkDataMesher.h"
#include "destruction/VoxelChunkObjectChunkReplace.h"

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/testing/Runner.h"
#include "destruction/VoxelGreedyMesher.h"
#include "engine/testing/LogCapture.h"

using engine::Color;
using engine::Vector3;
using engine::Vector3Int;
using engine::VoxelCompress;
using engine::testing::LogCapture;

namespace {

// Components standing alone: the meshing reads only their fields.
std::unique_ptr<VoxelChunkDataMesher> MesherOf(int edge,
                                               std::vector<Color> palette = {Color::red(), Color::green(), Color::blue()}) {
  auto m = std::make_unique<VoxelChunkDataMesher>();
  // The helper only makes cubes, so tests for uneven sizes overwrite chunkSize afterwards.
  m->chunkSize = {edge, edge, edge};
  m->paletteColors = std::move(palette);
  return m;
}

std::unique_ptr<VoxelChunkDataMono> Chunk(std::vector<VoxelCompress> voxels, Vector3Int root = {}) {
  auto c = std::make_unique<VoxelChunkDataMono>();
  c->Set({std::move(voxels), root});
  return c;
}

// The rectangles of one Top slice, as (x, y, w, h, palette), read back from the emitted vertices.
struct Rect {
  // These are opposite corners, not a corner and a size: {0, 1, 2, 2, 0} runs from x 0 to 2 and z
  // 1 to 2, a strip two wide and one deep.
  float x0, z0, x1, z1;
  int palette;
  bool operator==(const Rect&) const = default;
};

// Runs the quads through one slice at unit scale and zero offset, so vertex coordinates equal cell
// coordinates. The results come back in emission order, which lets the tests check the order as
// well as the shapes.
std::vector<Rect> TopRects(std::initializer_list<std::array<int, 3>> quads) {
  Cubrell::CubrellGreedyMesherPalette mesher(4);
  for (auto [x, y, p] : quads) EXPECT_TRUE(mesher.AddQuad(Cubrell::FaceDirection::Top, x, y, 0, p));
  std::vector<Vector3> v;
  std::vector<std::uint32_t> idx;
  std::vector<int> pal;
  mesher.FlushTriangles(v, idx, pal, {1, 1, 1}, {0, 0, 0});
  std::vector<Rect> rects;
  // A quad takes four vertices, and for Top the first and third are its minimum and maximum
  // corners. The palette list has one entry per vertex, so index i fits both lists.
  for (std::size_t i = 0; i + 3 < v.size(); i += 4) rects.push_back({v[i].x, v[i].z, v[i + 2].x, v[i + 2].z, pal[i]});
  return rects;
}

}  // namespace

// With edge 1 the centring shift is (1 - 1) / 2 = 0, so the cube spans exactly 0 to 1 on each
// axis. Six faces give 6 * 4 = 24 vertices and 6 * 6 = 36 indices; vertices are not shared between
// faces because the normals differ.
TEST(VoxelChunkDataMesher, OneVoxelGivesSixFacesInDirectionOrder) {
  auto mesher = MesherOf(1);
  auto mesh = mesher->CreateMeshFromChunkData(*Chunk({{0, 0, 0, 1, VoxelCompress::kAllFaces}}));
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->vertices.size(), 24u);
  EXPECT_EQ(mesh->indices.size(), 36u);
  EXPECT_EQ(mesh->colors.size(), 24u);
  EXPECT_EQ(mesh->normals.size(), 24u);
  EXPECT_EQ(mesh->boundsMin, (Vector3{0, 0, 0}));
  EXPECT_EQ(mesh->boundsMax, (Vector3{1, 1, 1}));
  // Top, Bottom, Left, Right, Forward, Back: the plane each face lies in, and its outward normal.
  const struct {
    int axis;
    float plane;
    Vector3 normal;
  } faces[] = {{1, 1, Vector3::up()},      {1, 0, Vector3::down()},    {0, 0, Vector3::left()},
               {0, 1, Vector3::right()},   {2, 1, Vector3::forward()}, {2, 0, Vector3::back()}};
  for (std::size_t f = 0; f < 6; ++f)
    for (std::size_t k = 0; k < 4; ++k) {
      // Faces are emitted in direction order, so vertex k of face f sits at f * 4 + k; the face at
      // index 2 (Left) owns vertices 8 to 11.
      const std::size_t i = f * 4 + k;
      EXPECT_EQ(mesh->vertices[i][faces[f].axis], faces[f].plane) << "face " << f;
      EXPECT_EQ(mesh->normals[i], faces[f].normal) << "face " << f;
      EXPECT_EQ(mesh->colors[i], Color::green());
    }
}

TEST(VoxelChunkDataMesher, ChunkOffsetCentresTheChunk) {
  auto mesher = MesherOf(16);
  mesher->importOffset = {1, -2, 0.25f};
  // The root {32, 0, -16} drops out: the centre lies half of 16 - 1 voxels past the root, so only
  // importOffset minus 7.5 is left. On x that is 1 - 7.5 = -6.5.
  EXPECT_EQ(mesher->ChunkOffset({32, 0, -16}), (Vector3{1 - 7.5f, -2 - 7.5f, 0.25f - 7.5f}));

  mesher->importScale = {2, 2, 2};
  // The only face is the Back one of voxel (0, 0, 0), whose first vertex is the chunk's lowest
  // corner. The scale applies after the offset, so x becomes -6.5 * 2 = -13.
  auto mesh = mesher->CreateMeshFromChunkData(*Chunk({{0, 0, 0, 0, VoxelCompress::kBack}}, {32, 0, -16}));
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->vertices[0], (Vector3{(1 - 7.5f) * 2, (-2 - 7.5f) * 2, (0.25f - 7.5f) * 2}));
}

// Pins the merge rule that the mesh layout depends on: a quad absorbs only quads added after it,
// and only when they touch its right or far edge with a matching side length. In the column case
// (3, 0) comes when the column is already two deep, so its depth of 1 no longer matches, while (2,
// 2) still extends the column to three.
TEST(VoxelChunkDataMesher, MergeFollowsInsertionOrder) {
  // In order, two neighbours join; the other way round they stay apart.
  EXPECT_EQ(TopRects({{0, 0, 0}, {1, 0, 0}}), (std::vector<Rect>{{0, 0, 2, 1, 0}}));
  EXPECT_EQ(TopRects({{1, 0, 0}, {0, 0, 0}}), (std::vector<Rect>{{1, 0, 2, 1, 0}, {0, 0, 1, 1, 0}}));
  // A 2 x 2 square added row by row gives two strips, not a square.
  EXPECT_EQ(TopRects({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}),
            (std::vector<Rect>{{0, 0, 2, 1, 0}, {0, 1, 2, 2, 0}}));
  // A column grows downward while one wide.
  EXPECT_EQ(TopRects({{2, 0, 0}, {2, 1, 0}, {3, 0, 0}, {2, 2, 0}}),
            (std::vector<Rect>{{2, 0, 3, 3, 0}, {3, 0, 4, 1, 0}}));
  // Different palette indices merge, and the rectangle keeps the first one's.
  EXPECT_EQ(TopRects({{0, 0, 2}, {1, 0, 1}}), (std::vector<Rect>{{0, 0, 2, 1, 2}}));
}

TEST(VoxelChunkDataMesher, MixedPalettesTakeTheFirstColour) {
  auto mesher = MesherOf(2);
  // The two Top faces are neighbours in insertion order and merge into one quad, hence 4 vertices
  // rather than 8. The voxel at x 0 came first with palette index 2, so the whole quad is blue and
  // the red of its neighbour is lost.
  auto mesh = mesher->CreateMeshFromChunkData(
      *Chunk({{0, 0, 0, 2, VoxelCompress::kTop}, {1, 0, 0, 0, VoxelCompress::kTop}}));
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->colors.size(), 4u);
  for (const Color& c : mesh->colors) EXPECT_EQ(c, Color::blue());
}

TEST(VoxelChunkDataMesher, ChunkWithoutVisibleFacesIsAnEmptyMesh) {
  auto mesher = MesherOf(4);
  // The last field is the face mask; 0 hides every side. The chunk is still valid, so callers get
  // a mesh without vertices instead of null.
  auto mesh = mesher->CreateMeshFromChunkData(*Chunk({{1, 1, 1, 0, 0}}));
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(mesh->vertices.empty());
  EXPECT_TRUE(mesh->indices.empty());
}

TEST(VoxelChunkData, ChunkIndexAndName) {
  engine::VoxelChunkData data{{}, {32, 0, -16}};
  // Each axis is divided on its own: 32 / 16 = 2, 0 / 16 = 0 and -16 / 16 = -1.
  EXPECT_EQ(data.GetChunkIndex({16, 16, 16}), (Vector3Int{2, 0, -1}));
  EXPECT_EQ(engine::VoxelChunkName(data.GetChunkIndex({16, 16, 16})), "2, 0, -1");
  LogCapture cap;
  // A size of 0 cannot be divided by, so that axis is reported and comes out as 0, while x and z
  // keep their normal results.
  EXPECT_EQ(data.GetChunkIndex({16, 0, 16}), (Vector3Int{2, 0, -1}));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "chunk size on y is 0"));
}

// Puts one bad chunk between two good ones and checks that its slot is null, that the log gives
// the reason and that the neighbours still get meshes.
TEST(VoxelChunkDataMesher, BadChunksAreSkippedWithTheirName) {
  const VoxelCompress top{0, 0, 0, 0, VoxelCompress::kTop};
  struct Case {
    const char* what;
    int edge;
    std::vector<VoxelCompress> voxels;
    const char* expected;
  };
  // The limits follow from the edge and the palette. Edge 4 allows coordinates 0 to 3, three
  // colours allow indices 0 to 2, and a slice of edge 1 has room for 1 * 1 = 1 face, so a second
  // Top face on the same voxel is one too many. A voxel outside the chunk is refused even if it
  // shows no face.
  const Case cases[] = {
      {"x beyond the edge", 4, {{4, 0, 0, 0, 1}}, "voxel 0 at (4, 0, 0) lies outside the chunk edge 4"},
      {"z beyond the edge", 4, {top, {0, 0, 200, 0, 1}}, "voxel 1 at (0, 0, 200) lies outside"},
      {"hidden voxel beyond the edge", 4, {{9, 0, 0, 0, 0}}, "lies outside the chunk edge"},
      {"palette index", 4, {{0, 0, 0, 3, 1}}, "palette index 3 beyond the 3 palette colours"},
      {"too many faces in a slice", 1, {top, top}, "brings slice 0 of direction 0 past 1 faces"},
      {"edge 0", 0, {top}, "chunk size (0, 0, 0) is not a cube of edge 1..255"},
      {"edge 256", 256, {top}, "chunk size (256, 256, 256) is not a cube of edge 1..255"},
  };
  for (const Case& c : cases) {
    auto mesher = MesherOf(c.edge);
    // The bad chunk's root is three edges along x and one back along z, so for any usable edge its
    // index is (3, 0, -1): with edge 4, 12 / 4 = 3 and -4 / 4 = -1. The array owns the chunks and
    // the mesher is handed plain pointers, so it has to stay alive through BuildMeshes.
    std::unique_ptr<VoxelChunkDataMono> chunks[] = {Chunk({top}, {0, 0, 0}), Chunk(c.voxels, {c.edge * 3, 0, -c.edge}),
                                                    Chunk({top})};
    mesher->VoxelChunkDataMonos = {chunks[0].get(), chunks[1].get(), chunks[2].get()};
    LogCapture cap;
    auto meshes = mesher->BuildMeshes();
    // The result keeps one slot per input chunk, null for a skipped one, so positions still line
    // up with VoxelChunkDataMonos.
    ASSERT_EQ(meshes.size(), 3u) << c.what;
    EXPECT_FALSE(meshes[1]) << c.what;
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, c.expected)) << c.what;
    // An edge outside 1 to 255 belongs to the mesher and spoils all three chunks, so the checks on
    // the neighbours and on the chunk name apply only to usable edges.
    if (c.edge >= 1 && c.edge <= 255) {
      EXPECT_TRUE(meshes[0] && meshes[2]) << c.what << ": good chunks are still meshed";
      EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "chunk \"3, 0, -1\" skipped")) << c.what;
    }
  }
}

TEST(VoxelChunkDataMesher, ChunksThatCannotBePlacedAreSkipped) {
  const VoxelCompress top{0, 0, 0, 0, VoxelCompress::kTop};
  struct Case {
    const char* what;
    engine::Vector3Int chunkSize;
    engine::Vector3Int root;
    const char* expected;  // nullptr: meshed
  };
  // The last voxel of a chunk lies at root + edge - 1 and has to fit in an int. With edge 4,
  // INT_MAX - 3 ends exactly at INT_MAX and is meshed, whereas INT_MAX - 2 would end one past it.
  // A root at INT_MIN is fine because the chunk grows upwards.
  const Case cases[] = {
      {"flat chunk size", {4, 4, 2}, {0, 0, 0}, "chunk size (4, 4, 2) is not a cube"},
      {"size 0 on y", {4, 0, 4}, {0, 0, 0}, "chunk size (4, 0, 4) is not a cube"},
      {"negative size", {-4, -4, -4}, {0, 0, 0}, "is not a cube of edge 1..255"},
      {"root past the int range", {4, 4, 4}, {INT_MAX - 2, 0, 0}, "leaves no room for a chunk of edge 4"},
      {"root past the range on z", {4, 4, 4}, {0, 0, INT_MAX}, "voxel root 2147483647 leaves no room"},
      {"last voxel at the range's end", {4, 4, 4}, {INT_MAX - 3, 0, INT_MIN}, nullptr},
  };
  for (const Case& c : cases) {
    auto mesher = MesherOf(4);
    mesher->chunkSize = c.chunkSize;
    auto chunk = Chunk({top}, c.root);
    LogCapture cap;
    auto mesh = mesher->CreateMeshFromChunkData(*chunk);
    if (c.expected) {
      EXPECT_FALSE(mesh) << c.what;
      EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, c.expected)) << c.what;
    } else {
      ASSERT_TRUE(mesh) << c.what;
      EXPECT_EQ(mesh->vertices.size(), 4u) << c.what;
    }
  }
}

TEST(VoxelChunkDataMesher, ChunkObjectsNamedAfterTheirDataGetComponentsAndOwnMeshes) {
  engine::testing::Runner runner;
  engine::GameObject* root = engine::GameObject::Create("VoxelGiant");
  engine::GameObject* first = engine::GameObject::Create("0, 0, 0");
  first->transform().SetParent(&root->transform(), false);
  engine::GameObject* second = engine::GameObject::Create("1, 0, 0");
  // Nested under the first chunk rather than the root, so the search by name has to go deeper than
  // direct children.
  second->transform().SetParent(&first->transform(), false);
  second->SetActive(false);  // inactive chunk objects are prepared too
  // This reference tests false once its component is destroyed, which is how the replacement is
  // noticed below.
  engine::Ref<VoxelChunkDataMono> stale(second->AddComponent<VoxelChunkDataMono>());
  auto* mesher = root->AddComponent<VoxelChunkDataMesher>();
  mesher->chunkSize = {2, 2, 2};
  mesher->paletteColors = {Color::red(), Color::green()};
  // With edge 2 the roots {0, 0, 0} and {2, 0, 0} give the names "0, 0, 0" and "1, 0, 0" used
  // above. The voxel counts differ, one and two, so data landing on the wrong object would show.
  mesher->VoxelChunkDatas = {{{{0, 0, 0, 0, 1}}, {0, 0, 0}}, {{{1, 1, 1, 1, 2}, {0, 1, 0, 0, 4}}, {2, 0, 0}}};
  mesher->DoAddVoxelChunkDataMono();
  EXPECT_TRUE(mesher->VoxelChunkDatas.empty());
  ASSERT_EQ(mesher->VoxelChunkDataMonos.size(), 2u);
  ASSERT_TRUE(mesher->VoxelChunkDataMonos[0] && mesher->VoxelChunkDataMonos[1]);
  EXPECT_EQ(&mesher->VoxelChunkDataMonos[0]->gameObject(), first);
  EXPECT_EQ(&mesher->VoxelChunkDataMonos[1]->gameObject(), second);
  EXPECT_FALSE(stale) << "an existing chunk component is replaced";
  EXPECT_EQ(second->GetComponents<VoxelChunkDataMono>().size(), 1u);
  EXPECT_EQ(mesher->VoxelChunkDataMonos[1]->voxels.size(), 2u);

  // Works from the components that DoAddVoxelChunkDataMono has just filled in, so the two calls
  // have to come in this order.
  mesher->DoGenerateMeshes();
  auto* filter = first->GetComponent<engine::MeshFilter>();
  auto* renderer = first->GetComponent<engine::MeshRenderer>();
  auto* otherRenderer = second->GetComponent<engine::MeshRenderer>();
  ASSERT_TRUE(filter && filter->sharedMesh && renderer && otherRenderer);
  // The first chunk has one voxel with a single visible face, hence one quad.
  EXPECT_EQ(filter->sharedMesh->vertices().size(), 4u);
  EXPECT_EQ(renderer->shadowCastingMode, engine::ShadowCastingMode::Off);
  EXPECT_EQ(renderer->sharedMaterial()->shader(), mesher->shaderTemplate);
  EXPECT_NE(renderer->sharedMaterial(), otherRenderer->sharedMaterial()) << "one material per chunk";
}

TEST(VoxelChunkDataMesher, ClearingTempDataLeavesChunkObjectsWithTheirCompactDataOnly) {
  engine::testing::Runner runner;
  engine::GameObject* root = engine::GameObject::Create("VoxelGiant");
  auto* mesher = root->AddComponent<VoxelChunkDataMesher>();
  engine::GameObject* chunk = engine::GameObject::Create("0, 0, 0");
  chunk->transform().SetParent(&root->transform(), false);
  chunk->SetActive(false);
  chunk->AddComponent<VoxelChunkDataMono>();
  chunk->AddComponent<engine::MeshFilter>();
  chunk->AddComponent<engine::MeshRenderer>();
  engine::GameObject* prop = engine::GameObject::Create("Prop");  // no chunk data: left alone
  prop->transform().SetParent(&root->transform(), false);
  prop->AddComponent<engine::MeshRenderer>();
  // Only objects that carry chunk data lose their filter and renderer. The chunk is inactive here,
  // so the search must cover inactive objects too.
  mesher->DoClearAllTempData();
  EXPECT_EQ(chunk->GetComponent<engine::MeshFilter>(), nullptr);
  EXPECT_EQ(chunk->GetComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_NE(chunk->GetComponent<VoxelChunkDataMono>(), nullptr);
  EXPECT_NE(prop->GetComponent<engine::MeshRenderer>(), nullptr);
}

TEST(VoxelChunkObjectChunkReplace, CopiesMeshesAndMaterialsByChunkName) {
  engine::testing::Runner runner;
  auto chunkObject = [](engine::GameObject* parent, const char* name, bool withMesh) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->transform().SetParent(&parent->transform(), false);
    if (withMesh) {
      o->AddComponent<engine::MeshFilter>()->sharedMesh = std::make_shared<engine::Mesh>();
      o->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(std::make_shared<engine::Material>("VoxelChunk"));
    }
    return o;
  };
  engine::GameObject* src = engine::GameObject::Create("Old");
  auto* mesher = src->AddComponent<VoxelChunkDataMesher>();
  mesher->chunkSize = {4, 4, 4};
  // The voxel lists stay empty because only the roots matter: with edge 4 they give the names "0,
  // 0, 0", "1, 0, 0" and "2, 0, 0". No object has the last name, which leads to the warning
  // checked below.
  mesher->VoxelChunkDatas = {{{}, {0, 0, 0}}, {{}, {4, 0, 0}}, {{}, {8, 0, 0}}};
  engine::GameObject* a = chunkObject(src, "0, 0, 0", true);
  engine::GameObject* b = chunkObject(a, "1, 0, 0", true);  // deeper in the hierarchy
  b->SetActive(false);
  engine::GameObject* dest = engine::GameObject::Create("New");
  // The destination chunks lie side by side although the source nests them, so matching goes by
  // name and not by place in the hierarchy.
  engine::GameObject* a2 = chunkObject(dest, "0, 0, 0", false);
  engine::GameObject* b2 = chunkObject(dest, "1, 0, 0", false);
  // One destination already has a renderer with shadows on and the other has none, so both reusing
  // and adding a renderer are covered.
  b2->AddComponent<engine::MeshRenderer>()->shadowCastingMode = engine::ShadowCastingMode::On;
  auto* tool = engine::GameObject::Create("Tool")->AddComponent<VoxelChunkObjectChunkReplace>();
  tool->VoxelChunkSrc = src;
  tool->VoxelChunkDest = dest;

  LogCapture cap;
  tool->DoReplaceMeshRenders();
  for (auto [from, to] : {std::pair{a, a2}, std::pair{b, b2}}) {
    SCOPED_TRACE(to->name());
    auto* filter = to->GetComponent<engine::MeshFilter>();
    auto* renderer = to->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(filter && renderer);
    // Compares pointers: source and destination share one mesh and one material instead of holding
    // equal copies.
    EXPECT_EQ(filter->sharedMesh, from->GetComponent<engine::MeshFilter>()->sharedMesh);
    EXPECT_EQ(renderer->sharedMaterial(), from->GetComponent<engine::MeshRenderer>()->sharedMaterial());
    EXPECT_EQ(renderer->shadowCastingMode, engine::ShadowCastingMode::Off);
  }
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "chunk \"2, 0, 0\" is missing on the source"));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "VoxelChunkObjectChunkReplace Succeed"));

  // Without a mesher on the source nothing happens.
  cap.Clear();
  // The log has just been cleared, since the success message of the first run would otherwise
  // still be found.
  tool->VoxelChunkSrc = dest;
  tool->DoReplaceMeshRenders();
  EXPECT_FALSE(cap.Contains("Succeed"));
}
