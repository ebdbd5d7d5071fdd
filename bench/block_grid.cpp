// Cost of the connectivity check per broken block: in a 40 x 40 x 40 body part, the incremental
// search against a whole-grid pass (and the step-by-step reference); and per grid size (16³,
// 32³, 64³), a break that cuts nothing and one that cuts a limb off, fast check and reference.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <type_traits>
#include <vector>

#include "destruction/BlockGrid.h"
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

// Sized parts. A cube; or a slab (the first half of the slices) with a one-block-thick limb
// running from its middle to the last slice.
std::vector<int> SizedPart(int edge, bool limb) {
  std::vector<int> cells(static_cast<std::size_t>(edge) * edge * edge, -1);
  int next = 0;
  for (int x = 0; x < edge; ++x)
    for (int y = 0; y < edge; ++y)
      for (int z = 0; z < edge; ++z) {
        const bool slab = !limb || x < edge / 2;
        const bool arm = limb && x >= edge / 2 && y == edge / 2 && z == edge / 2;
        if (slab || arm) cells[static_cast<std::size_t>((x * edge + y) * edge + z)] = next++;
      }
  return cells;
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
  state.counters["ns_per_break"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-9,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The limb's root block: the rest of the limb (edge / 2 - 1 blocks) falls, island by island.
template <class Grid>
void BM_BreakCutsLimb(benchmark::State& state) {
  const int edge = static_cast<int>(state.range(0));
  const std::vector<int> cells = SizedPart(edge, true);
  const int root = cells[static_cast<std::size_t>((edge / 2 * edge + edge / 2) * edge + edge / 2)];
  const int settle = cells[static_cast<std::size_t>(((edge / 2 - 1) * edge + edge - 1) * edge)];  // a slab corner
  std::int64_t breaks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Grid grid = MakeSized<Grid>(edge, true);
    Break(grid, settle);
    state.ResumeTiming();
    Break(grid, root);
    ++breaks;
  }
  state.counters["ns_per_break"] =
      benchmark::Counter(static_cast<double>(breaks) * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_RandomHits_Incremental)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomHits_FullPass)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomHits_Reference)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutThrough_Incremental)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutThrough_FullPass)->Unit(benchmark::kMillisecond);

// The reference's fills recurse as deep as the part, so it stops at 32³ (64³ overflows the stack).
BENCHMARK(BM_BreakCutsNothing<BlockGrid>)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BreakCutsNothing<ReferenceBlockGrid>)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BreakCutsLimb<BlockGrid>)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BreakCutsLimb<ReferenceBlockGrid>)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
