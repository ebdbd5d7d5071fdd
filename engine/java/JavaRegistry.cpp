/*
 * Keeps one process-wide table of class definitions, guarded by a mutex so that any thread may
 * register or look up.
 */
#include "engine/java/JavaRegistry.h"

#include "engine/core/Log.h"

namespace engine {

JavaRegistry& JavaRegistry::Get() {
  static JavaRegistry registry;
  return registry;
}

bool JavaRegistry::Register(JavaClassDefinition definition) {
  JavaRegistry& r = Get();
  std::lock_guard lock(r.mutex_);
  // Copied, because definition is moved from below while the name is still needed as the key.
  std::string name = definition.name;
  if (name.empty() || r.classes_.count(name)) {
    Log::Error("JavaRegistry: class '" + name + "' registered twice or without a name");
    return false;
  }
  // Held by pointer and never removed, so what Find returns stays valid after the lock is released
  // and as the map grows.
  r.classes_[name] = std::make_unique<JavaClassDefinition>(std::move(definition));
  return true;
}

const JavaClassDefinition* JavaRegistry::Find(std::string_view name) {
  JavaRegistry& r = Get();
  std::lock_guard lock(r.mutex_);
  auto it = r.classes_.find(std::string(name));
  return it == r.classes_.end() ? nullptr : it->second.get();
}

}  // namespace engine
