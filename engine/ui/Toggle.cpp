#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

ENGINE_COMPONENT(Toggle);

void Toggle::Serialize(Fields& f) {
  Selectable::Serialize(f);
  bool on = isOn_;
  f("isOn", on);
  if (on != isOn_) SetIsOnWithoutNotify(on);
}

}  // namespace engine
