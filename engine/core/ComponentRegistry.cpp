/*
 * Keeps a process-wide table of component types that can be looked up by name or by C++ type.
 * Register fills it, and Add finds a name's entry, builds the component with the stored factory
 * and hands it to the object with its callback mask. One mutex guards the table in both
 * directions.
 */
#include "engine/core/ComponentRegistry.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Table {
  std::mutex mutex;
  // Held by pointer, so the addresses in the two maps stay good when this vector grows.
  std::vector<std::unique_ptr<ComponentRegistry::Entry>> entries;
  std::unordered_map<std::string, ComponentRegistry::Entry*> byName;
  std::unordered_map<std::type_index, ComponentRegistry::Entry*> byType;
};

// Filled from static initialisers, so it must exist before the first of them runs.
Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

bool ComponentRegistry::Register(std::string name, std::type_index type, Factory make,
                                 unsigned callbacks) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  if (t.byName.count(name) || t.byType.count(type)) {
    Log::Error("ComponentRegistry: component type '" + name + "' is registered twice; keeping the first");
    return false;
  }
  auto entry = std::make_unique<Entry>(Entry{name, type, make, callbacks});
  // The maps take the raw pointer first, because the move into entries leaves entry null.
  t.byName.emplace(name, entry.get());
  t.byType.emplace(type, entry.get());
  t.entries.push_back(std::move(entry));
  return true;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  auto it = t.byName.find(std::string(name));
  // The pointer outlives the lock: entries are added but not removed.
  return it == t.byName.end() ? nullptr : it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  auto it = t.byType.find(type);
  return it == t.byType.end() ? nullptr : it->second;
}

Component* ComponentRegistry::Add(GameObject& object, std::string_view name) {
  const Entry* entry = Find(name);
  if (!entry) return nullptr;
  return object.AddComponent(entry->make(), entry->callbacks);
}

}  // namespace engine
