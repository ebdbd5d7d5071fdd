#pragma once
// Readable names of C++ types for log lines and holder objects ("Korvane::GameServer", "GameServer").

#include <string>
#include <typeinfo>

namespace Korvane {

// The demangled name with namespaces.
std::string FullTypeName(const std::type_info& type);
// The name without namespaces (template arguments kept).
std::string SimpleTypeName(const std::type_info& type);

template <class T> std::string FullTypeName() { return FullTypeName(typeid(T)); }
template <class T> std::string SimpleTypeName() { return SimpleTypeName(typeid(T)); }

}  // namespace Korvane
