/*
 * Answers whether a UI object may be hit or used by climbing from it to the root and asking each
 * enabled group on the way, and keeps the drawing alpha in range.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

ENGINE_COMPONENT(CanvasGroup);

void CanvasGroup::Serialize(Fields& f) {
  f("alpha", alpha_, [this](float a) { set_alpha(a); });
  f("interactable", interactable);
  f("blocksRaycasts", blocksRaycasts);
  f("ignoreParentGroups", ignoreParentGroups);
}

namespace {

template <class Allows>
bool WalkGroups(const GameObject& object, Allows allows) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      // The group's own flag counts before its stop: a group that ignores its parents can still
      // refuse.
      if (!allows(*group)) return false;
      if (group->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace

void CanvasGroup::set_alpha(float alpha) {
  // NaN keeps the old alpha, since clamp would let it through.
  alpha_ = std::isnan(alpha) ? alpha_ : std::clamp(alpha, 0.0f, 1.0f);
}

bool CanvasGroup::AllowsRaycast(const GameObject& object) {
  return WalkGroups(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  return WalkGroups(object, [](const CanvasGroup& g) { return g.interactable; });
}

}  // namespace engine
