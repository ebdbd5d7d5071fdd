// Random parts and random games on them: the incremental check, the whole-grid pass and the
// step-by-step reference must leave the same trace (falls in order, islands, cuts, events,
// counts and the grid itself after every action).

#include <gtest/gtest.h>

#include <numeric>

#include "GridDriver.h"
#include "GridShapes.h"

namespace grid_test {
namespace {

template <class Grid>
std::vector<std::string> Play(Grid& grid, std::uint32_t seed, int actions, int reentryOdds) {
  PartDriver<Grid> driver(grid, seed, 2);
  driver.reentryOdds = reentryOdds;
  driver.State();
  for (int i = 0; i < actions; ++i) driver.RandomAction();
  return driver.trace;
}

// The first line where the traces part, with a little context.
std::string Divergence(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
  std::size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  if (i == expected.size() && i == actual.size()) return {};
  std::string text = "traces part at line " + std::to_string(i) + "\n";
  for (std::size_t k = i >= 3 ? i - 3 : 0; k < i; ++k) text += "  both:      " + expected[k] + "\n";
  text += "  reference: " + (i < expected.size() ? expected[i] : std::string("<end>")) + "\n";
  text += "  grid:      " + (i < actual.size() ? actual[i] : std::string("<end>")) + "\n";
  return text;
}

struct GameRun {
  const char* name;
  int scenarios;
  int reentryOdds;
  int evaluatedPerScenario;  // at least this many checks searched the grid, on average
  friend void PrintTo(const GameRun& run, std::ostream* os) { *os << run.name; }
};

class BlockGridDifferential : public ::testing::TestWithParam<GameRun> {};

TEST_P(BlockGridDifferential, MatchesReferenceOnRandomParts) {
  const GameRun run = GetParam();
  int evaluatedChecks = 0, fullPasses = 0;
  for (int s = 0; s < run.scenarios; ++s) {
    const std::uint32_t seed = 1000u + static_cast<std::uint32_t>(s) * 7919u;
    ShapeMaker maker(seed);
    const Shape shape = maker.Make(s);
    const int actions = 30 + s % 170;
    ReferenceBlockGrid reference(shape.sizes, shape.cells);
    BlockGrid incremental(shape.sizes, shape.cells, BlockGrid::CheckStrategy::Incremental);
    BlockGrid fullPass(shape.sizes, shape.cells, BlockGrid::CheckStrategy::FullPass);
    const auto expected = Play(reference, seed, actions, run.reentryOdds);
    const auto fast = Play(incremental, seed, actions, run.reentryOdds);
    const auto full = Play(fullPass, seed, actions, run.reentryOdds);
    const std::string where = "scenario " + std::to_string(s) + " (" + shape.kind + " " +
                              std::to_string(shape.sizes.x) + "x" + std::to_string(shape.sizes.y) + "x" +
                              std::to_string(shape.sizes.z) + ", seed " + std::to_string(seed) + ")\n";
    ASSERT_EQ(Divergence(expected, fast), "") << where << "incremental";
    ASSERT_EQ(Divergence(expected, full), "") << where << "full pass";
    // Only checks that searched the grid count: one for a block no cell holds does nothing.
    for (const auto& line : fast) evaluatedChecks += line.rfind("check", 0) == 0 && line.find(" evaluated=1") != std::string::npos;
    fullPasses += incremental.FullPassCount();
  }
  // The comparison is only worth something if the games did real work and the incremental
  // search did most of it.
  EXPECT_GT(evaluatedChecks, run.scenarios * run.evaluatedPerScenario);
  EXPECT_GT(evaluatedChecks - fullPasses, evaluatedChecks / 2) << fullPasses << " of " << evaluatedChecks
                                                                    << " checks were whole-grid passes";
}

INSTANTIATE_TEST_SUITE_P(Games, BlockGridDifferential,
                         ::testing::Values(GameRun{"plain", 700, 0, 12}, GameRun{"reentrant", 300, 6, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// Larger parts broken block by block until nothing stands, damage only.
TEST(BlockGridDifferentialLarge, SolidAndLimbPartsBrokenToTheEnd) {
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    ShapeMaker maker(seed);
    Shape shape = seed % 2 ? Shape{"solid", {14, 12, 12}, {}} : maker.Make(2);
    if (shape.cells.empty()) {
      shape.cells.resize(14 * 12 * 12);
      std::iota(shape.cells.begin(), shape.cells.end(), 0);
    }
    ReferenceBlockGrid reference(shape.sizes, shape.cells);
    BlockGrid incremental(shape.sizes, shape.cells);
    PartDriver<ReferenceBlockGrid> a(reference, seed, 0);
    PartDriver<BlockGrid> b(incremental, seed, 0);
    std::mt19937 order(seed);
    std::vector<int> blocks(shape.cells.size());
    std::iota(blocks.begin(), blocks.end(), 0);
    std::shuffle(blocks.begin(), blocks.end(), order);
    for (int block : blocks) {
      a.Damage(block);
      b.Damage(block);
      a.State();
      b.State();
    }
    ASSERT_EQ(Divergence(a.trace, b.trace), "") << "seed " << seed;
    EXPECT_EQ(incremental.FullPassCount(), 0);
  }
}

// A slab with many one-block limbs, as the benchmark cuts them: limb roots first (each cut drops
// the rest of its limb), then every other block; the fall path is the part's own, so no check
// after a cut may need a whole-grid pass.
TEST(BlockGridDifferentialLarge, LimbsCutAtTheRootThenTheRest) {
  const engine::Vector3Int sizes{12, 9, 9};
  std::vector<int> cells(static_cast<std::size_t>(sizes.x * sizes.y * sizes.z), -1);
  std::vector<int> roots;
  int next = 0;
  for (int x = 0; x < sizes.x; ++x)
    for (int y = 0; y < sizes.y; ++y)
      for (int z = 0; z < sizes.z; ++z) {
        if (x >= 6 && (y % 2 || z % 2)) continue;
        if (x == 6) roots.push_back(next);
        cells[static_cast<std::size_t>((x * sizes.y + y) * sizes.z + z)] = next++;
      }
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    ReferenceBlockGrid reference(sizes, cells);
    BlockGrid incremental(sizes, cells);
    PartDriver<ReferenceBlockGrid> a(reference, seed, 0);
    PartDriver<BlockGrid> b(incremental, seed, 0);
    std::mt19937 order(seed);
    std::vector<int> rest(static_cast<std::size_t>(next));
    std::iota(rest.begin(), rest.end(), 0);
    std::shuffle(rest.begin(), rest.end(), order);
    std::vector<int> blocks = roots;
    std::shuffle(blocks.begin(), blocks.end(), order);
    blocks.insert(blocks.end(), rest.begin(), rest.end());
    for (int block : blocks) {
      a.Damage(block);
      b.Damage(block);
      a.State();
      b.State();
    }
    ASSERT_EQ(Divergence(a.trace, b.trace), "") << "seed " << seed;
    EXPECT_EQ(incremental.FullPassCount(), 0);
  }
}

}  // namespace
}  // namespace grid_test
