// FastList add (refilling a cleared list and growing from empty) and removal.
#include <benchmark/benchmark.h>

#include "core/kit/FastHashSet.h"
#include "core/kit/FastList.h"

namespace {

using Korvane::FastList;
using Korvane::FastListExpandMode;

void BM_FastListAddAfterClear(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // Built once outside the loop, so the passes refill one list and its construction is not timed.
  FastList<int> list(n, FastListExpandMode::Exponential, 100);
  for (auto _ : state) {
    list.Clear();
    for (int k = 0; k < n; ++k) list.Add(k);
    // Reading the last item keeps the fill observable to the compiler; the index needs n to be at
    // least 1.
    benchmark::DoNotOptimize(list[n - 1]);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FastListAddAfterClear)->Arg(1000);

void BM_FastListAddGrowingFromEmpty(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Made anew in each iteration, so every pass pays for the growth again, along with
    // construction and destruction.
    FastList<int> list(0, FastListExpandMode::Exponential, 100);
    for (int k = 0; k < n; ++k) list.Add(k);
    benchmark::DoNotOptimize(list[n - 1]);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FastListAddGrowingFromEmpty)->Arg(1000);

// Filling and then emptying from the end: removal moves no items.
void BM_FastListAddThenRemoveAtLast(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FastList<int> list(n, FastListExpandMode::Exponential, 100);
  for (auto _ : state) {
    for (int k = 0; k < n; ++k) list.Add(k);
    // Counting down keeps k the index of the last item: with n = 1000 the first call removes index
    // 999. The list ends empty, so the next pass needs no Clear.
    for (int k = n - 1; k >= 0; --k) list.RemoveAt(k);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FastListAddThenRemoveAtLast)->Arg(1000);

// Remove by value from the front: a linear search plus a shift of every later item.
void BM_FastListRemoveFront(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FastList<int> list(n, FastListExpandMode::Exponential, 100);
  for (auto _ : state) {
    // The refill is left out of the time, so only the removals count.
    state.PauseTiming();
    list.Clear();
    for (int k = 0; k < n; ++k) list.Add(k);
    state.ResumeTiming();
    // Values were added in ascending order, so k is at the front when its turn comes and the
    // search ends at once. The shifts dominate: 999 + 998 + ... + 0 = 499,500 for n = 1000.
    for (int k = 0; k < n; ++k) list.Remove(k);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FastListRemoveFront)->Arg(1000);

void BM_FastHashSetAdd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Korvane::FastHashSet<int> set(n, FastListExpandMode::Exponential, 100);
  for (auto _ : state) {
    set.Clear();
    // The values are distinct, so no add meets a duplicate; the three sizes show how the cost per
    // add changes as the set grows.
    for (int k = 0; k < n; ++k) set.Add(k);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FastHashSetAdd)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
