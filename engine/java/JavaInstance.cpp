/*
 * Dispatches calls by name to the functions a subclass defined. Instance methods come only from
 * the object, while static ones fall back to the registered class.
 */
#include "engine/java/JavaInstance.h"

#include "engine/java/JavaRegistry.h"

namespace engine {

JavaValue JavaInstance::Call(const std::string& method, const JavaArgs& args) {
  auto it = methods_.find(method);
  if (it == methods_.end())
    throw AndroidJavaException("java.lang.NoSuchMethodError: " + className_ + "." + method);
  return it->second(args);
}

JavaValue JavaInstance::CallStatic(const std::string& method, const JavaArgs& args) {
  // The object's own binding wins over a class method of the same name, and then the registry is
  // not consulted.
  if (auto it = statics_.find(method); it != statics_.end()) return it->second(args);
  const JavaClassDefinition* definition = JavaRegistry::Find(className_);
  if (definition)
    if (auto it = definition->staticMethods.find(method); it != definition->staticMethods.end())
      return it->second(args);
  throw AndroidJavaException("java.lang.NoSuchMethodError: static " + className_ + "." + method);
}

}  // namespace engine
