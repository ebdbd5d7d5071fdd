// One frame's routine resumption with many live routines.

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/testing/Runner.h"

namespace {

struct Host : engine::Component {
  long long ticks = 0;
  // Never finishes: each resumption adds one tick and suspends again, so the number of live
  // routines stays constant while frames are timed.
  engine::Routine Loop() {
    for (;;) {
      co_await engine::NextFrame{};
      ++ticks;
    }
  }
};

void BM_FrameWithLiveRoutines(benchmark::State& state) {
  engine::testing::Runner runner;
  auto* host = engine::GameObject::Create("host")->AddComponent<Host>();
  for (int i = 0; i < state.range(0); ++i) host->StartRoutine(host->Loop());
  for (auto _ : state) runner.Frame();
  // Items are single resumptions: 10 frames with 10000 routines count as 100000.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithLiveRoutines)->Arg(10000);

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  struct Ticker : engine::Component {
    int n = 0;
    void Update() override { ++n; }
  };
  struct Idle : engine::Component {};
  engine::testing::Runner runner;
  for (int i = 0; i < state.range(0); ++i) {
    auto* go = engine::GameObject::Create("o");
    // Every object carries a component without an Update override, and every tenth also a Ticker:
    // 10000 objects give 11000 components, 1000 of them with an Update.
    go->AddComponent<Idle>();
    if (i % 10 == 0) go->AddComponent<Ticker>();
  }
  for (auto _ : state) runner.Frame();
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000);

}  // namespace
