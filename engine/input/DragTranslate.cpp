/*
 * Binds the finger filter's two settings to the field names the component is serialized with.
 */
#include "engine/input/DragTranslate.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

ENGINE_COMPONENT(DragTranslate);

void DragTranslate::Serialize(Fields& f) {
  f("ignoreStartedOverGui", Use.ignoreStartedOverGui);
  f("requiredFingerCount", Use.requiredFingerCount);
}

}  // namespace engine
