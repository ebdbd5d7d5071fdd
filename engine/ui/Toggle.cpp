/*
 * Registers the toggle; a loaded isOn goes through SetIsOnWithoutNotify, so it raises no
 * onValueChanged.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

ENGINE_COMPONENT(Toggle);

void Toggle::Serialize(Fields& f) {
  Selectable::Serialize(f);
  f("graphic", graphic);
  f("isOn", isOn_, [this](bool on) { SetIsOnWithoutNotify(on); });
}

}  // namespace engine
