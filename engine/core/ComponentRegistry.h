#pragma once
// Component types by name, so scene files can create them: each type registers itself
// from its .cpp with ENGINE_COMPONENT(TypeName), written in the type's own namespace.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::unique_ptr<Component> (*)();
  struct Entry {
    std::string name;
    std::type_index type;
    Factory make;
    unsigned callbacks;  // CallbacksOf<T>()
  };

  // A second registration of a name or type is refused with a log line.
  static bool Register(std::string name, std::type_index type, Factory make, unsigned callbacks);
  static const Entry* Find(std::string_view name);
  static const Entry* Find(std::type_index type);
  // Adds a component of the named type to the object; null (logged by the caller) if unknown.
  static Component* Add(GameObject& object, std::string_view name);
};

}  // namespace engine

#define ENGINE_COMPONENT(Type)                                                        \
  [[maybe_unused]] static const bool engineComponentRegistered_##Type =              \
      ::engine::ComponentRegistry::Register(                                          \
          #Type, typeid(Type),                                                        \
          []() -> std::unique_ptr<::engine::Component> { return std::make_unique<Type>(); }, \
          ::engine::CallbacksOf<Type>())
