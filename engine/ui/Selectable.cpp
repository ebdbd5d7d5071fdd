/*
 * Stores a widget's own interactable flag and combines it with what the canvas groups allow for
 * its object.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::Serialize(Fields& f) { f("interactable", interactable_); }

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

}  // namespace engine
