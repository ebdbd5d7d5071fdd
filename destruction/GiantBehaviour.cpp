/*
 * Pairs each subscription made in Listen with a stored removal callback, which disabling or
 * destroying the component runs. Derived giants add their handlers through it and share its win
 * and limb swing steps.
 */
#include "destruction/GiantBehaviour.h"

#include <string>
#include <utility>

#include "destruction/BlockDestructionParent.h"
#include "destruction/LevelServices.h"
#include "destruction/LimbSwing.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using Quillmoor::Brakka::BlockDestructionParent;
using Quillmoor::Brakka::LevelServices;

void GiantBehaviour::ListenToBreak(const engine::Ref<BlockDestructionParent>& part, std::string_view field,
                                   std::function<void()> handler) {
  BlockDestructionParent* p = part.get();
  if (!p) {
    LogMissing(field);
    return;
  }
  int handle = p->OnBreak.Add(std::move(handler));
  // Holds a reference rather than the raw pointer, so a part that is gone by then is skipped.
  stopListening_.push_back([part = engine::Ref<BlockDestructionParent>(p), handle]() mutable {
    if (BlockDestructionParent* q = part.get()) q->OnBreak.Remove(handle);
  });
}

void GiantBehaviour::StopListening() {
  // The list is emptied before the callbacks run, so OnDestroy after OnDisable finds nothing left
  // to remove.
  for (auto& stop : std::exchange(stopListening_, {})) stop();
}

void GiantBehaviour::TakeWin() const {
  const LevelServices& level = LevelServices::Current();
  if (!level.HasPlayLogic()) {
    engine::Log::Warning(TypeName() + " \"" + name() + "\": no play logic in the scene; the level is not won");
    return;
  }
  level.WinLevel();
}

void GiantBehaviour::Swing(bool& canMove, const engine::Ref<engine::Transform>& pivot,
                           const engine::Ref<engine::Transform>& begin, const engine::Ref<engine::Transform>& end,
                           float k, std::string_view what) {
  if (!canMove) return;
  if (!pivot || !begin || !end) {
    LogMissing(std::string(what) + " pivot or poses");
    // canMove is the caller's own flag: clearing it makes later steps return early, so the warning
    // is not repeated every step.
    canMove = false;
    return;
  }
  SwingPivot(*pivot, *begin, *end, SwingPhase(engine::Time::time(), k));
}

void GiantBehaviour::LogMissing(std::string_view field) const {
  engine::Log::Warning(TypeName() + " \"" + name() + "\": " + std::string(field) + " is not set; it is left out");
}
