// Cost of the connectivity check per broken block: in a 40 x 40 x 40 body part, the incremental
// search against a whole-grid pass (and the step-by-step reference); per grid size (16³, 32³,
// 64³), a break that cuts nothing and one that cuts a limb off, fast check and reference; and a
// body part of block components, where a limb is cut and further blocks break after it.
// Grids are rebuilt only while the timer is paused, and the old one is freed then too: freeing
// a 64³ grid's buffers costs far more than a check and must not be counted as one.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <type_traits>
#include <vector>

#include "destruction/BlockDestructionChild.h"
#include "destruction/BlockDestructionParent.h"
#include "destruction/BlockGrid.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Runner.h"
#include "tests/destruction/ReferenceBlockGrid.h"

namespace {

using Quillmoor::Brakka::BlockGrid;
using grid_reference::ReferenceBlockGrid;

constexpr int kSide = 40;
constexpr int kCells = kSide * kSide * kSide;

std::vector<int> SolidPart() {
  std::vector<int> cells(kCells);
  std::iota(cells.begin(), cells.end(), 0);
  return cells;
}

// Blocks in a fixed random order, as hits land over a run.
std::vector<int> RandomOrder(int count) {
  std::vector<int> order(kCells);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(42));
  order.resize(static_cast<std::size_t>(count));
  return order;
}

// Every block of slice 20, slice-0 side first: the last one cuts the part in two.
std::vector<int> CutOrder() {
  std::vector<int> order;
  for (int i = 20 * kSide * kSide; i < 21 * kSide * kSide; ++i) order.push_back(i);
  return order;
}

template <class Grid>
Grid MakeGrid(BlockGrid::CheckStrategy strategy) {
  if constexpr (std::is_same_v<Grid, BlockGrid>) {
    return BlockGrid({kSide, kSide, kSide}, SolidPart(), strategy);
  } else {
    return ReferenceBlockGrid({kSide, kSide, kSide}, SolidPart());
  }
}

template <class Grid>
void BreakInOrder(benchmark::State& state, BlockGrid::CheckStrategy strategy, const std::vector<int>& order) {
  std::int64_t breaks = 0, fallen = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Grid grid = MakeGrid<Grid>(strategy);
    state.ResumeTiming();
    for (int b : order) {
      grid.CheckForBreak(b, true, [&](int x) {
        if (grid.IsDestroyed(x)) return;
        grid.SetDestroyed(x);
        ++fallen;
      });
      grid.SetDestroyed(b);
    }
    breaks += static_cast<std::int64_t>(order.size());
    benchmark::DoNotOptimize(grid.FlattenArray().data());
  }
  state.counters["per_break"] =
      benchmark::Counter(static_cast<double>(breaks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["fallen_per_pass"] =
      benchmark::Counter(static_cast<double>(fallen) / static_cast<double>(state.iterations()));
}

void BM_RandomHits_Incremental(benchmark::State& state) {
  BreakInOrder<BlockGrid>(state, BlockGrid::CheckStrategy::Incremental, RandomOrder(static_cast<int>(state.range(0))));
}
void BM_RandomHits_FullPass(benchmark::State& state) {
  BreakInOrder<BlockGrid>(state, BlockGrid::CheckStrategy::FullPass, RandomOrder(static_cast<int>(state.range(0))));
}
void BM_RandomHits_Reference(benchmark::State& state) {
  BreakInOrder<ReferenceBlockGrid>(state, BlockGrid::CheckStrategy::FullPass,
                                   RandomOrder(static_cast<int>(state.range(0))));
}
void BM_CutThrough_Incremental(benchmark::State& state) {
  BreakInOrder<BlockGrid>(state, BlockGrid::CheckStrategy::Incremental, CutOrder());
}
void BM_CutThrough_FullPass(benchmark::State& state) {
  BreakInOrder<BlockGrid>(state, BlockGrid::CheckStrategy::FullPass, CutOrder());
}

// Sized parts. A cube; or a slab (the first half of the slices) with one-block-thick limbs
// running from it to the last slice, one at every even y and z, each apart from the others.
bool IsLimb(int edge, int x, int y, int z) { return x >= edge / 2 && y % 2 == 0 && z % 2 == 0; }

std::vector<int> SizedPart(int edge, bool limbs) {
  std::vector<int> cells(static_cast<std::size_t>(edge) * edge * edge, -1);
  int next = 0;
  for (int x = 0; x < edge; ++x)
    for (int y = 0; y < edge; ++y)
      for (int z = 0; z < edge; ++z) {
        const bool slab = !limbs || x < edge / 2;
        if (slab || (limbs && IsLimb(edge, x, y, z))) cells[static_cast<std::size_t>((x * edge + y) * edge + z)] = next++;
      }
  return cells;
}

int CellIndex(int edge, int x, int y, int z) { return (x * edge + y) * edge + z; }

// The limbs' root cells, the first slice past the slab.
std::vector<int> LimbRoots(int edge) {
  std::vector<int> roots;
  for (int y = 0; y < edge; y += 2)
    for (int z = 0; z < edge; z += 2) roots.push_back(CellIndex(edge, edge / 2, y, z));
  return roots;
}

template <class Grid>
Grid MakeSized(int edge, bool limb) {
  if constexpr (std::is_same_v<Grid, BlockGrid>) {
    return BlockGrid({edge, edge, edge}, SizedPart(edge, limb));
  } else {
    return ReferenceBlockGrid({edge, edge, edge}, SizedPart(edge, limb));
  }
}

template <class Grid>
void Break(Grid& grid, int block) {
  grid.CheckForBreak(block, true, [&](int x) { grid.SetDestroyed(x); });
  grid.SetDestroyed(block);
}

// Blocks of the top face, one per iteration: each break leaves the part whole. The grid is
// rebuilt (untimed) only when the face is used up, so its memory is warm as in play.
template <class Grid>
void BM_BreakCutsNothing(benchmark::State& state) {
  const int edge = static_cast<int>(state.range(0));
  const std::vector<int> cells = SizedPart(edge, false);
  std::vector<int> order;
  for (int x = 1; x < edge; ++x)  // slice 0 stays whole, so no break cuts
    for (int z = 0; z < edge; ++z) order.push_back(cells[static_cast<std::size_t>((x * edge + edge - 1) * edge + z)]);
  auto fresh = [&] {
    Grid grid = MakeSized<Grid>(edge, false);
    Break(grid, cells[static_cast<std::size_t>(edge - 1)]);  // the first check after loading settles the grid
    return grid;
  };
  Grid grid = fresh();
  std::size_t next = 0;
  for (auto _ : state) {
    if (next == order.size()) {
      state.PauseTiming();
      grid = fresh();
      next = 0;
      state.ResumeTiming();
    }
    Break(grid, order[next++]);
  }
}

// A limb's root block, one limb per iteration: the rest of the limb (edge / 2 - 1 blocks)
// falls, island by island; the other limbs keep the part uncut until the last one goes.
template <class Grid>
void BM_BreakCutsLimb(benchmark::State& state) {
  const int edge = static_cast<int>(state.range(0));
  const std::vector<int> cells = SizedPart(edge, true);
  std::vector<int> roots;
  for (int cell : LimbRoots(edge)) roots.push_back(cells[static_cast<std::size_t>(cell)]);
  const int settle = cells[static_cast<std::size_t>(CellIndex(edge, edge / 2 - 1, edge - 1, 1))];  // the slab's far face
  auto fresh = [&] {
    Grid grid = MakeSized<Grid>(edge, true);
    Break(grid, settle);
    return grid;
  };
  Grid grid = fresh();
  std::size_t next = 0;
  for (auto _ : state) {
    if (next == roots.size()) {
      state.PauseTiming();
      grid = fresh();
      next = 0;
      state.ResumeTiming();
    }
    Break(grid, roots[next++]);
  }
}

// A body part of block components with the same slab and limbs; each iteration, damage cuts one
// limb off at its root and then breaks three blocks of the slab's top face that cut nothing. The
// falls go through the part's own path (each falling block tells its part). full_passes counts
// the checks that had to scan the whole grid: none, when the cut leaves the grid in shape.
class ComponentPart {
 public:
  explicit ComponentPart(int edge) : edge_(edge) {
    using Quillmoor::Brakka::BlockDestructionChild;
    using Quillmoor::Brakka::BlockDestructionParent;
    engine::GameObject* object = engine::GameObject::Create("Part");
    part_ = object->AddComponent<BlockDestructionParent>();
    part_->ArraySizes = {edge, edge, edge};
    part_->SerializedArray.assign(static_cast<std::size_t>(edge) * edge * edge, nullptr);
    for (int x = 0; x < edge; ++x)
      for (int y = 0; y < edge; ++y)
        for (int z = 0; z < edge; ++z) {
          if (x >= edge / 2 && !IsLimb(edge, x, y, z)) continue;
          engine::GameObject* block = engine::GameObject::Create("Block");
          block->transform().SetParent(&object->transform(), false);
          part_->SerializedArray[static_cast<std::size_t>(CellIndex(edge, x, y, z))] =
              block->AddComponent<BlockDestructionChild>();
        }
    part_->OnStart();
    Hit(CellIndex(edge, edge / 2 - 1, edge - 1, 1));
    for (int cell : LimbRoots(edge)) limbs_.push_back(cell);
    for (int x = 1; x < edge / 2 - 1; ++x)
      for (int z = 0; z < edge; ++z) surface_.push_back(CellIndex(edge, x, edge - 1, z));
  }

  // One limb cut and three breaks after it; false once the part is used up.
  bool Round() {
    if (nextLimb_ == limbs_.size() || nextSurface_ + 3 > surface_.size()) return false;
    Hit(limbs_[nextLimb_++]);
    for (int i = 0; i < 3; ++i) Hit(surface_[nextSurface_++]);
    return true;
  }
  int FullPasses() const { return part_->Grid().FullPassCount(); }

 private:
  void Hit(int cell) {
    const int e = edge_;
    if (auto* block = part_->ChildBlockAt({cell / (e * e), (cell / e) % e, cell % e})) block->ReceiveDamage(1);
  }

  engine::testing::Runner runner_;
  int edge_;
  Quillmoor::Brakka::BlockDestructionParent* part_ = nullptr;
  std::vector<int> limbs_, surface_;
  std::size_t nextLimb_ = 0, nextSurface_ = 0;
};

void BM_ComponentCutThenBreaks(benchmark::State& state) {
  const int edge = static_cast<int>(state.range(0));
  auto part = std::make_unique<ComponentPart>(edge);
  std::int64_t rounds = 0, fullPasses = 0;
  for (auto _ : state) {
    if (!part->Round()) {
      state.PauseTiming();
      fullPasses += part->FullPasses();
      part.reset();
      part = std::make_unique<ComponentPart>(edge);
      state.ResumeTiming();
      part->Round();
    }
    ++rounds;
  }
  fullPasses += part->FullPasses();
  state.counters["per_break"] = benchmark::Counter(static_cast<double>(rounds) * 4,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["full_passes"] = benchmark::Counter(static_cast<double>(fullPasses));
}

}  // namespace

BENCHMARK(BM_RandomHits_Incremental)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomHits_FullPass)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomHits_Reference)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutThrough_Incremental)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutThrough_FullPass)->Unit(benchmark::kMillisecond);

// The reference's fills recurse as deep as the part, so it stops at 32³ (64³ overflows the stack).
// One iteration is one broken block: Time is the cost per break.
BENCHMARK(BM_BreakCutsNothing<BlockGrid>)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BreakCutsNothing<ReferenceBlockGrid>)->Arg(16)->Arg(32)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BreakCutsLimb<BlockGrid>)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BreakCutsLimb<ReferenceBlockGrid>)->Arg(16)->Arg(32)->Unit(benchmark::kNanosecond);
// One iteration is a cut and three breaks; per_break is the time per broken block.
BENCHMARK(BM_ComponentCutThenBreaks)->Arg(16)->Arg(32)->Arg(48)->Unit(benchmark::kMicrosecond);
