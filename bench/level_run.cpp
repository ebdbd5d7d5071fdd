// One whole run of the first level, headless at 60 frames a second: the cars spawned, each one
// driving itself into the giant, the end decided and the end wait settled. Reports the real
// time spent per simulated second (ms/s) and the simulated length of the run.

#include <benchmark/benchmark.h>

#include <chrono>

#include "core/flow/GameManager.h"
#include "data/GameConfigManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/DragTranslate.h"
#include "engine/testing/Runner.h"
#include "engine/ui/Screen.h"
#include "play/GamePlayLogic.h"
#include "play/TouchInputManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kSettle = 4.0;     // the longest end wait (1 s + 3 s of a win)
constexpr double kMaxRun = 180.0;  // a run that has not ended by then is reported as such

void LevelRun(benchmark::State& state) {
  double simulated = 0, real = 0;
  bool ended = true;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine::testing::Runner runner;
    engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
    engine::Screen::SetResolution(1080, 1920);
    auto* root = engine::GameObject::Create("Services")->AddComponent<Korvane::KorvaneGameCommercializationManager>();
    root->set_enabled(false);
    root->GameConfigMgr->OnInit();
    root->GameConfigMgr->SetEnableCarOperationAutoMove(true);
    engine::GameObject* touch = engine::GameObject::Create("TouchInput");
    auto* drag = touch->AddComponent<engine::DragTranslate>();
    touch->AddComponent<TouchInputManager>()->DragTranslate = drag;
    engine::SceneManager::LoadScene("Level_Kong");
    runner.Frame(kFrame);
    Korvane::GameManager::loadFinished.Invoke(Korvane::GameManager::Load::Chapter,
                                              Korvane::GameManager::CharacterType{});
    Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance();
    play->GameStart();
    double t = 0;
    while (t < kMaxRun && !play->gameWin && !play->gameOver) {
      runner.Frame(kFrame);
      t += kFrame;
    }
    ended = ended && (play->gameWin || play->gameOver);
    for (double s = 0; s < kSettle; s += kFrame, t += kFrame) runner.Frame(kFrame);
    simulated += t;
    real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["ms_per_sim_s"] = real * 1e3 / simulated;
  state.counters["sim_s_per_run"] = simulated / static_cast<double>(state.iterations());
  state.counters["ended"] = ended ? 1 : 0;
}

BENCHMARK(LevelRun)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
