/*
 * Demangles type names through the C++ ABI and cuts them down to simple names.
 */
#include "core/kit/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Korvane {

std::string FullTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it is released with free. If it fails, the
  // mangled name is returned.
  std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

std::string SimpleTypeName(const std::type_info& type) {
  std::string full = FullTypeName(type);
  // The last "::" outside template brackets starts the simple name.
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    // "A::Box<B::C>" gives "Box<B::C>", as the inner "::" is at depth 1.
    if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

}  // namespace Korvane
