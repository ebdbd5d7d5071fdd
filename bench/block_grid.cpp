// Cost of the connectivity check per broken block in a 40 x 40 x 40 body part: the
// incremental search against a whole-grid pass (and the step-by-step reference).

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

}  // namespace

BENCHMARK(BM_RandomHits_Incremental)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomHits_FullPass)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomHits_Reference)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutThrough_Incremental)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutThrough_FullPass)->Unit(benchmark::kMillisecond);
