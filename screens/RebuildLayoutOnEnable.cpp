#include "screens/RebuildLayoutOnEnable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Korvane {

ENGINE_COMPONENT(RebuildLayoutOnEnable);

void RebuildLayoutOnEnable::OnEnable() { StartRoutine(Rebuild()); }

void RebuildLayoutOnEnable::OnDestroy() { StopAllRoutines(); }

engine::Routine RebuildLayoutOnEnable::Rebuild() {
  co_await engine::WaitForEndOfFrame{};
  // Rect transforms lay out on every change, so one rebuild of this rect stands for the
  // fitters' rebuilds under it.
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  engine::Canvas::ForceUpdateCanvases();
}

}  // namespace Korvane
