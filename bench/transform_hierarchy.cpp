// Re-parenting out of a large parent, as a falling block leaves its body part: the cost per
// move should not grow with the number of siblings.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Runner.h"

namespace {

void BM_ReparentOutOfLargeParent(benchmark::State& state) {
  const int children = static_cast<int>(state.range(0));
  engine::testing::Runner runner;
  engine::GameObject* part = engine::GameObject::Create("Part");
  engine::GameObject* fallen = engine::GameObject::Create("Fallen");
  std::vector<engine::Transform*> blocks;
  for (int i = 0; i < children; ++i) {
    engine::GameObject* b = engine::GameObject::Create("Block");
    b->transform().SetParent(&part->transform(), false);
    blocks.push_back(&b->transform());
  }
  std::shuffle(blocks.begin(), blocks.end(), std::mt19937(3));
  std::size_t next = 0;
  for (auto _ : state) {
    if (next == blocks.size()) {
      state.PauseTiming();
      for (engine::Transform* b : blocks) b->SetParent(&part->transform(), true);
      next = 0;
      state.ResumeTiming();
    }
    blocks[next++]->SetParent(&fallen->transform(), true);
  }
}
BENCHMARK(BM_ReparentOutOfLargeParent)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kNanosecond);

}  // namespace
