/*
 * Works through the scene's preparation a few steps per frame: first the preAwake entries, then
 * the activation of the roots, each list from its back. While enabled it is a GameManager
 * dependency that reports not ready. Once no step is left, Update deactivates the object, and
 * OnDisable takes it off the dependency list.
 */
#include "core/flow/Prewarm.h"

#include <exception>

#include "core/kit/IPreAwake.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Korvane {

ENGINE_COMPONENT(Prewarm);

void Prewarm::Serialize(engine::Fields& f) {
  f("skipSteps", skipSteps);
  f("timeAllotted", timeAllotted);
  f("roots", roots);
  f("preAwake", preAwake);
}

void Prewarm::Update() {
  if (skipSteps > 0) {
    --skipSteps;
    return;
  }
  double budget = timeAllotted / 1000.0;
  double half = budget * 0.5;
  // Written as a negation so that a NaN budget also stops here, as does a zero or negative one.
  if (!(half > 0)) return;
  double start = engine::Time::realtimeNow();
  double last = start;
  for (;;) {
    if (!Step()) {
      // Done: deactivating leaves the dependency list.
      gameObject().SetActive(false);
      return;
    }
    double now = engine::Time::realtimeNow();
    // With 50 ms allotted, the frame ends after any single step of 25 ms or more, or once 50 ms
    // have passed in total.
    if (now - last >= half || now - start >= budget) return;
    last = now;
  }
}

bool Prewarm::StepPreAwake() {
  if (preAwake.empty()) return false;
  auto* target = dynamic_cast<IPreAwake*>(preAwake.back().get());
  int callcount = preAwakeCallcount++;
  bool complete = true;
  if (!target) {
    engine::Log::Warning("Prewarm.StepPreAwake: an entry is missing or cannot prepare itself; skipped");
  } else {
    // If PreAwake throws, complete keeps its initial true, so the entry is dropped instead of
    // being called again.
    try {
      complete = target->PreAwake(callcount);
    } catch (const std::exception& e) {
      engine::Log::Exception("Prewarm.StepPreAwake", e.what());
    } catch (...) {
      engine::Log::Exception("Prewarm.StepPreAwake", "non-exception thrown");
    }
  }
  // The 1001st unfinished call of one entry trips this and drops it, so it cannot block start-up
  // forever.
  if (preAwakeCallcount > MaxCallCount) {
    engine::Log::Error("callcount exceeded");
    complete = true;
  }
  if (complete) {
    preAwake.pop_back();
    preAwakeCallcount = 0;
  }
  return true;
}

bool Prewarm::StepActivate() {
  if (roots.empty()) return false;
  if (engine::GameObject* root = roots.back().get()) root->SetActive(true);
  roots.pop_back();
  return true;
}

}  // namespace Korvane
