// The block grid's own cases: cuts, islands, large blocks, fallen blocks left in their
// cells, non-destructible parts, counts, nesting and damaged data.

#include <gtest/gtest.h>

#include <climits>
#include <numeric>

#include "GridDriver.h"
#include "engine/testing/LogCapture.h"

namespace grid_test {
namespace {

using Strategy = BlockGrid::CheckStrategy;

// A flat part drawn as rows of y (row 0 is y = 0), x along the row; letters are blocks
// ('a' = 0), a letter used twice is one large block, '.' is empty.
BlockGrid Flat(const std::vector<std::string>& rows, Strategy strategy = Strategy::Incremental) {
  const int X = static_cast<int>(rows[0].size()), Y = static_cast<int>(rows.size());
  std::vector<int> cells(static_cast<std::size_t>(X * Y), -1);
  for (int y = 0; y < Y; ++y)
    for (int x = 0; x < X; ++x)
      if (rows[y][x] != '.') cells[static_cast<std::size_t>(x * Y + y)] = rows[y][x] - 'a';
  return BlockGrid({X, Y, 1}, cells, strategy);
}

int Id(char c) { return c - 'a'; }

std::vector<std::string> Lines(std::initializer_list<std::string> lines) { return lines; }

class BlockGridCases : public ::testing::TestWithParam<Strategy> {};

TEST_P(BlockGridCases, PartOfOneBlockIsCutAtSliceZero) {
  BlockGrid grid = Flat({"a"}, GetParam());
  PartDriver<BlockGrid> part(grid, 1, 0);
  part.Damage(Id('a'));
  EXPECT_EQ(part.trace, Lines({"check 0 held=1 evaluated=1 cut=1 sep=[] islands=", "host notified",
                               "OnBreakNotify", "fall 0"}));
  EXPECT_TRUE(grid.HasFullSeperation());
  EXPECT_EQ(grid.OccupiedCellCount(), 0);
}

TEST_P(BlockGridCases, LosingSliceZeroDropsEveryIslandInScanOrder) {
  // b stands alone; d and e hang together; slice 0 holds only a.
  BlockGrid grid = Flat({"ab.d",
                         "...e"}, GetParam());
  PartDriver<BlockGrid> part(grid, 1, 0);
  part.Damage(Id('a'));
  EXPECT_EQ(part.trace, Lines({"fall 1", "fall 3", "fall 4",
                               "check 0 held=1 evaluated=1 cut=1 sep=[1,3,4] islands=[1][3,4]",
                               "host notified", "OnBreakNotify", "fall 0"}));
  EXPECT_EQ(grid.OccupiedCellCount(), 0);
}

TEST_P(BlockGridCases, SplitWithoutCutDropsBothIslandsFirstFoundFirst) {
  BlockGrid grid = Flat({"abcde",
                         "..k..",
                         ".fmh."}, GetParam());
  PartDriver<BlockGrid> part(grid, 1, 0);
  part.Damage(Id('m'));
  EXPECT_EQ(part.trace, Lines({"fall 5", "fall 7", "check 12 held=1 evaluated=1 cut=0 sep=[5,7] islands=[5][7]",
                               "fall 12"}));
  EXPECT_FALSE(grid.HasFullSeperation());
  EXPECT_EQ(grid.GetBlockCount(), 6);
}

TEST_P(BlockGridCases, LosingTheTipSliceCountsAsCutAndEveryLaterCheckNotifies) {
  BlockGrid grid = Flat({"abcd",
                         "e..."}, GetParam());
  PartDriver<BlockGrid> part(grid, 1, 0);
  part.Damage(Id('d'));  // the main body no longer reaches the last slice
  part.Damage(Id('e'));  // nothing separates, yet the part reports again
  EXPECT_EQ(part.trace, Lines({"check 3 held=1 evaluated=1 cut=1 sep=[] islands=", "host notified", "OnBreakNotify",
                               "fall 3", "check 4 held=1 evaluated=1 cut=1 sep=[] islands=", "host notified",
                               "OnBreakNotify", "fall 4"}));
}

TEST_P(BlockGridCases, NonDestructiblePartOnlyClearsTheBrokenBlock) {
  BlockGrid grid = Flat({"abc"}, GetParam());
  PartDriver<BlockGrid> part(grid, 1, 0);
  part.destructible = false;
  part.Damage(Id('b'));
  part.Damage(Id('a'));
  EXPECT_EQ(part.trace, Lines({"check 1 held=1 evaluated=0 cut=0 sep=[] islands=", "fall 1",
                               "check 0 held=1 evaluated=0 cut=0 sep=[] islands=", "fall 0"}));
  EXPECT_EQ(grid.FlattenArray(), (std::vector<int>{-1, -1, 2}));
  EXPECT_FALSE(grid.HasFullSeperation());

  // Once destructible again, the next check sees c cut off from slice 0.
  part.trace.clear();
  part.destructible = true;
  part.Detach(Id('b'));  // b left the grid already: nothing happens
  part.Damage(Id('c'));
  EXPECT_EQ(part.trace, Lines({"check 1 held=0 evaluated=0 cut=0 sep=[] islands=",
                               "check 2 held=1 evaluated=1 cut=1 sep=[] islands=", "host notified",
                               "OnBreakNotify", "fall 2"}));
}

TEST_P(BlockGridCases, FallenBlocksLeftInTheirCellsAreEmptyToTheFillAndClearedByTheNextCheck) {
  BlockGrid grid = Flat({"abcd"}, GetParam());
  PartDriver<BlockGrid> part(grid, 1, 0);
  part.Fall(Id('b'));  // dropped by a whole-giant break: no check
  EXPECT_EQ(grid.OccupiedCellCount(), 4);
  EXPECT_EQ(grid.GetBlockCount(), 3);
  part.trace.clear();
  part.Damage(Id('d'));
  // a stands alone in slice 0; b (already fallen) and c are separated, b's fall is skipped.
  EXPECT_EQ(part.trace, Lines({"fall 2", "check 3 held=1 evaluated=1 cut=1 sep=[1,2] islands=[1,2]",
                               "host notified", "OnBreakNotify", "fall 3"}));
  EXPECT_EQ(grid.FlattenArray(), (std::vector<int>{0, -1, -1, -1}));
}

TEST_P(BlockGridCases, BrokenLargeBlockLeavesNoneOfItsCells) {
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<int> cells(27);
    std::iota(cells.begin(), cells.end(), 0);
    const int stride = axis == 0 ? 9 : (axis == 1 ? 3 : 1);
    const int large = 13;  // the centre cell's block runs through the whole grid along the axis
    cells[13 - stride] = cells[13 + stride] = large;
    BlockGrid grid({3, 3, 3}, cells, GetParam());
    EXPECT_EQ(grid.GetBlockCount(), 27);
    PartDriver<BlockGrid> part(grid, 1, 0);
    part.Damage(large);
    const auto left = grid.FlattenArray();
    EXPECT_EQ(std::count(left.begin(), left.end(), large), 0) << "axis " << axis;
    EXPECT_EQ(grid.OccupiedCellCount(), 24) << "axis " << axis;
    EXPECT_EQ(grid.FindChildPosition(large).x, -1);
  }
}

TEST_P(BlockGridCases, LargeBlocksCountOncePerCell) {
  BlockGrid grid = Flat({"abbc",
                         "abbd"}, GetParam());
  EXPECT_EQ(grid.GetBlockCount(), 8);
  int removed = 0, weak = 0;
  grid.GetUndestroyedChildBlockCount([](int b) { return b == Id('b') || b == Id('d'); }, removed, weak);
  EXPECT_EQ(removed, 8);
  EXPECT_EQ(weak, 5);
  grid.SetDestroyed(Id('b'));
  grid.GetUndestroyedChildBlockCount([](int b) { return b == Id('b') || b == Id('d'); }, removed, weak);
  EXPECT_EQ(removed, 4);
  EXPECT_EQ(weak, 1);
  EXPECT_EQ(grid.GetBlockCount(), 4);
  EXPECT_EQ(grid.FindChildPosition(Id('b')).x, 1);
  EXPECT_EQ(grid.FindChildPosition(Id('a')).y, 0);
}

TEST_P(BlockGridCases, CheckStartedFromAFallGetsItsOwnResult) {
  BlockGrid grid = Flat({"ab.d",
                         "...e",
                         "...f"}, GetParam());
  std::vector<int> falls;
  bool nested = false;
  std::function<void(int)> fall = [&](int b) {
    if (grid.IsDestroyed(b)) return;
    grid.SetDestroyed(b);
    falls.push_back(b);
    if (!nested) {
      nested = true;  // a collapse reaching back into the part, mid-fall
      const auto& inner = grid.CheckForBreak(Id('f'), true, fall);
      EXPECT_TRUE(inner.held);
    }
  };
  const auto& outer = grid.CheckForBreak(Id('a'), true, fall);
  EXPECT_EQ(outer.separated, (std::vector<int>{1, 3, 4, 5}));
  ASSERT_EQ(outer.IslandCount(), 2);
  EXPECT_EQ(std::vector<int>(outer.Island(1).begin(), outer.Island(1).end()), (std::vector<int>{3, 4, 5}));
  // The inner check dropped d and e; the outer one still asks every block of its islands.
  EXPECT_EQ(falls, (std::vector<int>{1, 3, 4, 5}));
  EXPECT_EQ(grid.OccupiedCellCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothStrategies, BlockGridCases,
                         ::testing::Values(Strategy::Incremental, Strategy::FullPass),
                         [](const auto& info) { return info.param == Strategy::Incremental ? "Incremental" : "FullPass"; });

TEST(BlockGrid, LoadsCellsInXMajorOrderAndFlattensBack) {
  std::vector<int> cells = {0, -1, 1, 2, 3, -1, 4, 5, 6, 7, -1, 8};
  BlockGrid grid({2, 3, 2}, cells);
  EXPECT_EQ(grid.FlattenArray(), cells);
  EXPECT_EQ(grid.BlockAt({1, 2, 1}), 8);
  EXPECT_EQ(grid.BlockAt({0, 1, 0}), 1);
  EXPECT_EQ(grid.BlockAt({2, 0, 0}), -1);
  EXPECT_EQ(grid.FindChildPosition(4), (engine::Vector3Int{1, 0, 0}));
  EXPECT_EQ(grid.BlockCount(), 9);
}

TEST(BlockGrid, DamagedDataIsLoggedAndLoadedAsFarAsItGoes) {
  struct Case {
    const char* name;
    engine::Vector3Int sizes;
    std::vector<int> cells;
    const char* logged;
    int occupied;
  };
  const Case cases[] = {
      {"short array", {2, 2, 1}, {0, 1}, "SerializedArray holds 2 cells", 2},
      {"long array", {1, 2, 1}, {0, 1, 2, 3}, "needs 2", 2},
      {"bad block numbers", {1, 3, 1}, {0, -7, 99}, "2 cells name no valid block", 1},
      {"negative size", {-1, 2, 2}, {0, 1, 2, 3}, "unusable ArraySizes (-1, 2, 2)", 0},
      {"absurd size", {100000, 100000, 100000}, {}, "unusable ArraySizes", 0},
      {"sides whose product wraps", {1 << 21, 1 << 21, 1 << 21}, {0, 1}, "unusable ArraySizes (2097152", 0},
      {"largest sides", {INT_MAX, INT_MAX, 2}, {0, 1}, "unusable ArraySizes", 0},
  };
  for (const Case& c : cases) {
    engine::testing::LogCapture log;
    BlockGrid grid(c.sizes, c.cells);
    EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    EXPECT_EQ(grid.OccupiedCellCount(), c.occupied) << c.name;
    // Whatever was loaded still breaks safely.
    for (int b = -1; b <= 4; ++b) grid.CheckForBreak(b, true, [&grid](int x) { grid.SetDestroyed(x); });
    EXPECT_EQ(grid.OccupiedCellCount(), 0) << c.name;
  }
}

TEST(BlockGrid, CellCountChecksEveryFactorAgainstOneCap) {
  const std::int64_t cap = BlockGrid::kMaxCells;
  struct Case {
    engine::Vector3Int sizes;
    std::int64_t cells;
  };
  const Case cases[] = {
      {{2, 3, 4}, 24},
      {{0, 5, 5}, 0},
      {{static_cast<int>(cap), 1, 1}, cap},
      {{static_cast<int>(cap), 2, 1}, -1},
      {{1, 1, static_cast<int>(cap) + 1}, -1},
      {{1 << 21, 1 << 21, 1 << 21}, -1},  // 2^63: wraps even in 64 bits
      {{INT_MAX, INT_MAX, INT_MAX}, -1},
      {{-1, 2, 2}, -1},
      {{2, 2, INT_MIN}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BlockGrid::CellCount(c.sizes), c.cells) << c.sizes.x << " x " << c.sizes.y << " x " << c.sizes.z;
}

TEST(BlockGrid, LargeBlockInTwoPiecesIsSettledByWholeGridPasses) {
  engine::testing::LogCapture log;
  BlockGrid grid = Flat({"abca"});
  EXPECT_TRUE(log.Contains("lies in separate pieces"));
  PartDriver<BlockGrid> part(grid, 1, 0);
  part.Damage(Id('b'));  // c is cut off; a's far cell goes with it, and so does a itself
  EXPECT_EQ(part.trace, Lines({"fall 2", "fall 0", "check 1 held=1 evaluated=1 cut=1 sep=[2,0] islands=[2,0]",
                               "host notified", "OnBreakNotify", "fall 1"}));
  EXPECT_EQ(grid.OccupiedCellCount(), 0);
  EXPECT_GT(grid.FullPassCount(), 0);
}

TEST(BlockGrid, IntactPartIsSettledWithoutWholeGridPasses) {
  std::vector<int> cells(12 * 10 * 10);
  std::iota(cells.begin(), cells.end(), 0);
  BlockGrid grid({12, 10, 10}, cells);
  PartDriver<BlockGrid> part(grid, 1, 0);
  for (int b = 0; b < 1200; b += 7) part.Damage(b);
  EXPECT_EQ(grid.FullPassCount(), 0);
  // A block dropped without a check leaves a hole the next check must look at whole.
  part.Fall(1199);
  part.Damage(600);
  EXPECT_EQ(grid.FullPassCount(), 1);
  part.Damage(601);
  EXPECT_EQ(grid.FullPassCount(), 1);
}

TEST(BlockGrid, HugeComponentsNeedNoDeepRecursion) {
  // A 40 x 40 x 40 part hanging from one block: losing it separates 63 999 blocks at once.
  const int n = 40;
  std::vector<int> cells(static_cast<std::size_t>(n * n * n), -1);
  for (int i = 0; i < n * n * n; ++i) cells[i] = i < n * n ? -1 : i;
  cells[0] = 0;
  for (Strategy strategy : {Strategy::Incremental, Strategy::FullPass}) {
    BlockGrid grid({n, n, n}, cells, strategy);
    int falls = 0;
    const auto& r = grid.CheckForBreak(0, true, [&](int b) {
      grid.SetDestroyed(b);
      ++falls;
    });
    EXPECT_TRUE(r.cut);
    EXPECT_EQ(r.IslandCount(), 1);
    EXPECT_EQ(falls, n * n * n - n * n);
    EXPECT_EQ(grid.OccupiedCellCount(), 0);
  }
}

}  // namespace
}  // namespace grid_test
