// Raising a FastEvent and a multicast callback to many listeners, and registration churn.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/kit/FastEvent.h"
#include "core/kit/MulticastAction.h"
#include "core/kit/RZUtilities.h"

namespace {

struct Counter : Korvane::IFastEventListener {
  // Counting through DoNotOptimize keeps the otherwise empty call from being optimised away.
  void OnFastEvent(Korvane::FastEvent&) override { benchmark::DoNotOptimize(++calls); }
  long calls = 0;
  // Each listener carries its own handle: Register is passed it, and Unregister later takes it to
  // find the registration.
  int handle = Korvane::FastEvent::FREE_HANDLE;
};

void BM_FastEventDispatch(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Korvane::FastEvent event(8);
  // Sized once and never grown, so the listeners stay at the addresses they were registered with.
  std::vector<Counter> listeners(static_cast<std::size_t>(n));
  for (Counter& l : listeners) event.Register(l, l.handle);
  // Registration is finished before this loop, so only dispatch is timed.
  for (auto _ : state) event.Dispatch();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FastEventDispatch)->Arg(1000);

void BM_FastEventRegisterUnregister(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Korvane::FastEvent event(n);
  std::vector<Counter> listeners(static_cast<std::size_t>(n));
  for (auto _ : state) {
    for (Counter& l : listeners) event.Register(l, l.handle);
    // Emptying the event again lets every iteration start from the same state; one item is a
    // register and unregister pair.
    for (Counter& l : listeners) event.Unregister(l.handle);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FastEventRegisterUnregister)->Arg(1000);

void BM_SafeExecuteMulticast(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Korvane::MulticastAction<> action;
  long calls = 0;
  for (int k = 0; k < n; ++k) action.Add([&calls] { benchmark::DoNotOptimize(++calls); });
  for (auto _ : state) Korvane::RZUtilities::SafeExecute(action);
  // Counts listener calls, not raises, so the rate compares directly with BM_FastEventDispatch.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SafeExecuteMulticast)->Arg(1000);

}  // namespace
