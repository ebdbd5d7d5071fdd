/*
 * Reads or writes a rectangle's four numbers as named fields.
 */
#include "engine/ui/Rect.h"

#include "engine/core/Fields.h"

namespace engine {

void Rect::Serialize(Fields& f) {
  f("x", x);
  f("y", y);
  f("width", width);
  f("height", height);
}

}  // namespace engine
