/*
 * Registers Subscene and exposes its scene name as a serialized field.
 */
#include "core/flow/Subscene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace Korvane {

ENGINE_COMPONENT(Subscene);

void Subscene::Serialize(engine::Fields& f) { f("scene", scene); }

}  // namespace Korvane
