/*
 * Names a JavaValue's type by variant index, so the table must keep JavaValue's order.
 */
#include "engine/java/JavaValue.h"

namespace engine {

std::string JavaTypeName(const JavaValue& value) {
  static const char* const names[] = {"null",  "boolean", "int",    "long",
                                      "float", "double",  "String", "Object"};
  return names[value.index()];
}

}  // namespace engine
