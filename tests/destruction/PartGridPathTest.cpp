// A body part's grid through the game's own damage and fall path: a cut leaves the grid in the
// shape the fast check relies on, and only blocks dropped from outside a check cost a full pass.
#include <gtest/gtest.h>

#include "GiantScene.h"

using namespace giant_test;

namespace {

// A 3 x 3 slab (x 0..2) with a limb along x at y = z = 1.
bool SlabWithLimb(int x, int y, int z) { return x < 3 || (y == 1 && z == 1); }

struct LimbPart : GiantScene {
  BlockDestructionParent* part;
  LimbPart() {
    part = AddPart({"Part", {8, 3, 3}, {}, SlabWithLimb});
    Branch(part);
    Start();
  }
  void Hit(Vector3Int cell) {
    BlockDestructionChild* block = At(part, cell);
    ASSERT_NE(block, nullptr);
    block->ReceiveDamage(1);
  }
};

}  // namespace

TEST(PartGridPath, CutLimbFallsAndLaterChecksStayIncremental) {
  LimbPart g;
  BlockDestructionChild* tip = g.At(g.part, {7, 1, 1});
  g.Hit({4, 1, 1});
  EXPECT_TRUE(tip->Destroyed) << "the limb past the broken block falls";
  EXPECT_TRUE(g.part->HasFullSeperation());
  EXPECT_EQ(g.At(g.part, {5, 1, 1}), nullptr);
  EXPECT_EQ(g.part->Grid().OccupiedCellCount(), 27 + 1);

  g.Hit({3, 1, 1});       // the limb's stump
  g.Hit({1, 0, 0});       // slab blocks that cut nothing
  g.Hit({2, 2, 2});
  EXPECT_EQ(g.part->Grid().OccupiedCellCount(), 25);
  EXPECT_EQ(g.part->Grid().FullPassCount(), 0);
}

TEST(PartGridPath, BlockDroppedWithoutACheckIsSettledByOneFullPass) {
  LimbPart g;
  g.At(g.part, {5, 1, 1})->InitiateBreak(nullptr);  // a whole-giant break drops it; no check runs
  g.Hit({3, 1, 1});
  EXPECT_EQ(g.part->Grid().FullPassCount(), 1);
  EXPECT_TRUE(g.At(g.part, {7, 1, 1}) == nullptr) << "4, 6 and 7 were separated; the fallen 5 is cleared too";
  EXPECT_EQ(g.part->Grid().OccupiedCellCount(), 27);
  g.Hit({0, 0, 0});
  EXPECT_EQ(g.part->Grid().FullPassCount(), 1) << "the full pass left the grid in shape again";
}
