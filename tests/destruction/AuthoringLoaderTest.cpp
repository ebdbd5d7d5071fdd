// The authoring loaders: grid fills from block objects, cell edits, the connectivity check on
// save, and the branch-tree edits on the host.
#include <gtest/gtest.h>

#include "destruction/AutoChildrenLoader.h"
#include "destruction/AutoHostLoader.h"
#include "destruction/BlockDestructionChild.h"
#include "destruction/BlockDestructionHost.h"
#include "destruction/BlockDestructionParent.h"
#include "destruction/ManualArrayLoader.h"
#include "destruction/ManualHostLoader.h"
#include "engine/core/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;
using engine::Vector3Int;
using engine::testing::LogCapture;
using namespace Quillmoor::Brakka;
using Strings = std::vector<std::string>;

namespace {

// A body part with loaders and block objects named as the caller says, placed at `positions`.
struct PartFixture {
  engine::testing::Runner runner;
  GameObject* object = nullptr;
  BlockDestructionParent* part = nullptr;
  ManualArrayLoader* loader = nullptr;
  AutoChildrenLoader* autoLoader = nullptr;

  PartFixture() {
    object = GameObject::Create("Arm");
    object->SetActive(false);  // authoring: nothing wakes
    part = object->AddComponent<BlockDestructionParent>();
    EXPECT_TRUE(part->AttachLoader());
    EXPECT_TRUE(part->AttachAutoLoader());
    loader = object->GetComponent<ManualArrayLoader>();
    autoLoader = object->GetComponent<AutoChildrenLoader>();
    autoLoader->Parent = &object->transform();
  }

  BlockDestructionChild* Block(const std::string& name, Vector3 position = {}) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetParent(&object->transform(), false);
    o->transform().set_localPosition(position);
    return o->AddComponent<BlockDestructionChild>();
  }

  std::string NameAt(Vector3Int cell) const {
    BlockDestructionChild* b = part->ChildBlockAt(cell);
    return b ? b->gameObject().name() : "";
  }
};

}  // namespace

// Chunk objects named "x, y, z": the grid's axes follow the direction, slice 0 is the end the
// direction points away from, and the grid is cropped to its blocks even when they all lie at
// index 0 of an axis (else a thin part's slice 0 stays empty and its first break drops it all).
TEST(AuthoringLoader, ChunkNamesGiveTheGridItsCellsAndSliceZero) {
  struct Case {
    Direction dir;
    Strings names;
    std::string slice0;
  };
  const Case cases[] = {
      {Direction::Positive_X, {"2, 1, 1", "3, 1, 1", "4, 1, 1"}, "2, 1, 1"},
      {Direction::Negative_X, {"2, 1, 1", "3, 1, 1", "4, 1, 1"}, "4, 1, 1"},
      {Direction::Positive_X, {"2, 0, 1", "3, 0, 1", "4, 0, 1"}, "2, 0, 1"},
  };
  for (const Case& c : cases) {
    PartFixture f;
    for (const std::string& n : c.names) f.Block(n);
    f.autoLoader->Dir = c.dir;
    LogCapture log;
    ASSERT_TRUE(f.autoLoader->AutoFillManualArrayLoaderChunkPos());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Array Valid, Save Successful"));
    EXPECT_EQ(f.part->ArraySizes, (Vector3Int{3, 1, 1})) << c.names[0];
    EXPECT_EQ(f.NameAt({0, 0, 0}), c.slice0);
    EXPECT_EQ(f.NameAt({1, 0, 0}), c.names[1]);
    ASSERT_EQ(f.part->SerializedArray.size(), 3u);
  }
}

TEST(AuthoringLoader, ChunkNameAxesFollowTheDirectionTable) {
  PartFixture f;
  f.Block("0, 0, 0");
  f.Block("0, 1, 0");
  f.Block("0, 2, 0");
  f.Block("1, 2, 0");
  f.autoLoader->Dir = Direction::Negative_Y;  // grid axes y, x, z; y counted from the top
  ASSERT_TRUE(f.autoLoader->AutoFillManualArrayLoaderChunkPos());
  EXPECT_EQ(f.part->ArraySizes, (Vector3Int{3, 2, 1}));
  EXPECT_EQ(f.NameAt({0, 0, 0}), "0, 2, 0");
  EXPECT_EQ(f.NameAt({0, 1, 0}), "1, 2, 0");
  EXPECT_EQ(f.NameAt({2, 0, 0}), "0, 0, 0");
}

TEST(AuthoringLoader, AMalformedChunkNameIsLoggedAndNeverOverwritesABlock) {
  {
    PartFixture f;
    f.Block("1, 0, 0");
    f.Block("5, 7");
    LogCapture log;
    ASSERT_TRUE(f.autoLoader->AutoFillManualArrayLoaderChunkPos());
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "!!!!!!!!!!!!!!!!!!!!!!!!!ParseChunkPos: 5, 7 error !!!!!!!!!!!!!!!!!!!!!!!!!!!!"));
    EXPECT_EQ(f.NameAt({0, 0, 0}), "5, 7") << "placed as if it stood at (0, 0, 0)";
    EXPECT_EQ(f.NameAt({1, 0, 0}), "1, 0, 0");
  }
  {
    // The cell (0, 0, 0) is taken: the fill is refused instead of dropping a block, and the
    // part keeps the grid it had.
    PartFixture f;
    f.Block("0, 0, 0");
    f.Block("1, 0, 0");
    ASSERT_TRUE(f.autoLoader->AutoFillManualArrayLoaderChunkPos());
    f.Block("x, 0, 0");
    LogCapture log;
    EXPECT_FALSE(f.autoLoader->AutoFillManualArrayLoaderChunkPos());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "x, 0, 0 and 0, 0, 0 both belong at cell (0, 0, 0)"));
    EXPECT_EQ(f.part->ArraySizes, (Vector3Int{2, 1, 1}));
    EXPECT_EQ(f.NameAt({0, 0, 0}), "0, 0, 0");
  }
  EXPECT_EQ(AutoChildrenLoader::TryParseChunkPos(" 3,-2 , +4"), (Vector3Int{3, -2, 4}));
  EXPECT_FALSE(AutoChildrenLoader::TryParseChunkPos("1, 2, 3, 4"));
  EXPECT_FALSE(AutoChildrenLoader::TryParseChunkPos("1, two, 3"));
}

// Slices along the direction, rows within a slice; positions equal up to float noise share a slice.
TEST(AuthoringLoader, DirectionFillSlicesByPositionAlongTheAxis) {
  PartFixture f;
  f.Block("top", {0, 2, 0});
  f.Block("low a", {0, 1e-7f, 0});
  f.Block("mid", {0, 1, 0});
  f.Block("low b", {1, -1e-7f, 0});
  f.autoLoader->Dir = Direction::Positive_Y;
  ASSERT_TRUE(f.autoLoader->AutoFillManualArrayLoader());
  EXPECT_EQ(f.part->ArraySizes, (Vector3Int{3, 2, 1}));
  EXPECT_EQ(f.NameAt({0, 0, 0}), "low b") << "stable sort by y: -1e-7 first";
  EXPECT_EQ(f.NameAt({0, 1, 0}), "low a");
  EXPECT_EQ(f.NameAt({1, 0, 0}), "mid");
  EXPECT_EQ(f.NameAt({2, 0, 0}), "top");
  ASSERT_EQ(f.autoLoader->Groups().size(), 3u);
}

// A block added next to one of its cells (sharing a face) grows into a large block; anywhere
// else, including a cell one step off on a single axis but far on another, it moves.
TEST(AuthoringLoader, AddingABlockGrowsItAcrossAFaceOrMovesIt) {
  PartFixture f;
  BlockDestructionChild* block = f.Block("Big");
  ManualArrayLoader& l = *f.loader;
  l.ToConnect = block;
  l.SetPosition({0, 0, 0});
  l.AddToArray();
  l.SetPosition({1, 0, 0});
  l.AddToArray();
  EXPECT_EQ(l.tempContainer.CellsOf(block), (std::vector<Vector3Int>{{0, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(l.NotesList[0], "Pos: X: 0 Y: 0 Z: 0 >> {Large} Big");

  l.SetPosition({2, 3, 0});  // x differs by one, but the cells share no face
  l.AddToArray();
  EXPECT_EQ(l.tempContainer.CellsOf(block), (std::vector<Vector3Int>{{2, 3, 0}}));
  EXPECT_EQ(l.tempContainer.sizes, (Vector3Int{3, 4, 1}));
  EXPECT_EQ(l.NotesList[0], "Pos: X: 0 Y: 0 Z: 0 >> *NULL*");

  l.SetPosition({4, 3, 0});  // two cells away: moves
  l.AddToArray();
  EXPECT_EQ(l.tempContainer.CellsOf(block), (std::vector<Vector3Int>{{4, 3, 0}}));

  LogCapture log;
  l.SetPosition({-1, 0, 0});
  l.AddToArray();
  l.RemoveFromArray();
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("Position values corresponds to Array positions, as such they cant be negative."));
  l.SetPosition({9, 0, 0});
  l.RemoveFromArray();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Position values fall outside the Array."));
  l.SetPosition({0, 0, 0});
  l.RemoveFromArray();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Big: Was not found at this position."));
  l.SetPosition({4, 3, 0});
  l.RemoveFromArray();
  EXPECT_EQ(l.tempContainer.OccupiedCount(), 0);

  // Another block on an occupied cell replaces it, with a warning.
  BlockDestructionChild* other = f.Block("Other");
  l.ToConnect = block;
  l.AddToArray();
  l.ToConnect = other;
  l.AddToArray();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Other replaces Big at Pos: X: 4 Y: 3 Z: 0"));
}

TEST(AuthoringLoader, DisconnectedBlocksAreNotSaved) {
  PartFixture f;
  ManualArrayLoader& l = *f.loader;
  for (auto [name, cell] : {std::pair{"a", Vector3Int{0, 0, 0}}, {"b", Vector3Int{1, 0, 0}},
                            {"c", Vector3Int{3, 0, 0}}, {"d", Vector3Int{3, 1, 1}}}) {
    l.ToConnect = f.Block(name);
    l.SetPosition(cell);
    l.AddToArray();
  }
  LogCapture log;
  EXPECT_FALSE(l.SaveContainer());
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Array Invalid: All Entries much be connected to eachother by at least one direction."));
  EXPECT_FALSE(f.part->HasGrid());
  EXPECT_TRUE(f.part->SerializedArray.empty());

  // Joining the clusters makes the grid valid; it is saved cropped to its blocks.
  l.ToConnect = f.Block("e");
  l.SetPosition({2, 0, 0});
  l.AddToArray();
  l.ToConnect = f.Block("f");
  l.SetPosition({3, 1, 0});
  l.AddToArray();
  EXPECT_TRUE(l.SaveContainer());
  EXPECT_EQ(f.part->ArraySizes, (Vector3Int{4, 2, 2}));
  EXPECT_EQ(f.NameAt({3, 1, 1}), "d");

  // The saved grid round-trips through the part.
  ASSERT_TRUE(l.FindConnection());
  EXPECT_EQ(l.tempContainer.OccupiedCount(), 6);
  log.Clear();
  f.part->PrintArrayToConsole();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Pos: X: 3 Y: 1 Z: 1 >> d"));
}

namespace {

struct HostFixture {
  engine::testing::Runner runner;
  GameObject* root = nullptr;
  BlockDestructionHost* host = nullptr;
  ManualHostLoader* loader = nullptr;

  HostFixture() {
    root = GameObject::Create("Giant");
    root->SetActive(false);
    host = root->AddComponent<BlockDestructionHost>();
    EXPECT_TRUE(host->AttachLoader());
    loader = root->GetComponent<ManualHostLoader>();
  }
  BlockDestructionParent* Part(const std::string& name) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetParent(&root->transform(), false);
    return o->AddComponent<BlockDestructionParent>();
  }
  void Hang(BlockDestructionBase* parent, BlockDestructionBase* child) {
    loader->Parent = parent;
    loader->Child = child;
    loader->AddToBranch();
  }
};

}  // namespace

TEST(AuthoringLoader, BranchEditsKeepTheTreeFreeOfLoops) {
  HostFixture h;
  auto *a = h.Part("A"), *b = h.Part("B"), *c = h.Part("C");
  h.Hang(a, b);
  h.Hang(b, c);
  EXPECT_EQ(h.loader->FoundBranches, (Strings{"Block: A | Children found: 1 / B", "Block: B | Children found: 1 / C",
                                              "Block: C | No Children found"}));
  EXPECT_EQ(a->HostContainer.get(), h.host);
  EXPECT_EQ(c->HostContainer.get(), h.host);
  EXPECT_EQ(a->ID.size(), 36u);
  EXPECT_TRUE(h.host->CheckValidity(true));

  // A part made its own grandparent's parent: reverted.
  LogCapture log;
  h.Hang(c, a);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Object inserted would cause an infinite loop, branch reverted."));
  EXPECT_EQ(h.host->ChildrenIds[2], c->ID);
  EXPECT_FALSE(h.host->Valid) << "an edit drops the last validation";
  EXPECT_TRUE(h.host->CheckValidity(false));

  // The same piece as parent and child: refused, then the loop check and the clean-up still run.
  h.host->ChildrenIds.push_back("stale-id|" + a->ID);
  log.Clear();
  h.host->AddChildBranch(a, a);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Same object inserted for both Parent and Child, Operation Canceled"));
  EXPECT_EQ(h.host->ChildrenIds.size(), 3u) << "the clean-up dropped the stale branch string";

  // Unregistering B takes it out of A's children as well.
  h.loader->Parent = b;
  h.loader->Child = nullptr;
  h.loader->RemoveFromBranch();
  EXPECT_EQ(h.host->ChildrenIds, (Strings{a->ID, c->ID}));
  EXPECT_FALSE(h.host->ConfirmRegistered(b));
  EXPECT_TRUE(h.host->ConfirmRegistered(c));
  log.Clear();
  h.host->RemoveParent(a);
  h.host->RemoveParent(c);
  EXPECT_TRUE(h.host->PrintStoreToString(true).empty());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Giant: No entries found."));
}

// The host's fill runs every registered part's chunk fill and says "finished" only when all saved.
TEST(AuthoringLoader, HostFillReportsThePartsItCouldNotSave) {
  HostFixture h;
  auto fillable = [&](const std::string& name, Strings chunks) {
    BlockDestructionParent* part = h.Part(name);
    part->AttachLoader();
    part->AttachAutoLoader();
    part->GetComponent<AutoChildrenLoader>()->Parent = &part->transform();
    for (const std::string& n : chunks) {
      GameObject* o = GameObject::Create(n);
      o->transform().SetParent(&part->transform(), false);
      o->AddComponent<BlockDestructionChild>();
    }
    h.Hang(part, nullptr);
    return part;
  };
  BlockDestructionParent* good = fillable("Good", {"0, 0, 0", "0, 1, 0"});
  BlockDestructionParent* torn = fillable("Torn", {"0, 0, 0", "2, 0, 0"});
  ASSERT_TRUE(h.host->AttachAutoLoader());
  LogCapture log;
  EXPECT_FALSE(h.root->GetComponent<AutoHostLoader>()->AutoFillChildrenManualArrayLoaders());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the grids of Torn were not saved"));
  EXPECT_FALSE(log.Contains("finished!"));
  EXPECT_EQ(good->ArraySizes, (Vector3Int{1, 2, 1}));
  EXPECT_FALSE(torn->HasGrid());

  torn->transform().children().back()->gameObject().set_name("1, 0, 0");
  log.Clear();
  EXPECT_TRUE(h.root->GetComponent<AutoHostLoader>()->AutoFillChildrenManualArrayLoaders());
  EXPECT_TRUE(log.Contains(
      LogLevel::Info, "============================AutoFillChildrenManualArrayLoaders finished!============================"));
}
