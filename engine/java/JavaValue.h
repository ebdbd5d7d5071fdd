#pragma once
// A value crossing the Java bridge: null, a boxed primitive, a string or an object.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class JavaInstance;
using JavaRef = std::shared_ptr<JavaInstance>;
using JavaValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, JavaRef>;
using JavaArgs = std::vector<JavaValue>;

// What the bridge raises for a missing class, method or field, a wrong argument, or an
// exception thrown on the Java side.
class AndroidJavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A C++ value as the Java side receives it.
template <class T>
JavaValue ToJava(T&& value) {
  using V = std::decay_t<T>;
  if constexpr (std::is_same_v<V, JavaValue>) return value;
  else if constexpr (std::is_same_v<V, std::nullptr_t>) return JavaValue{};
  else if constexpr (std::is_same_v<V, bool>) return JavaValue{value};
  else if constexpr (std::is_same_v<V, std::int64_t> || std::is_same_v<V, long long>)
    return JavaValue{static_cast<std::int64_t>(value)};
  else if constexpr (std::is_integral_v<V>) return JavaValue{static_cast<std::int32_t>(value)};
  else if constexpr (std::is_same_v<V, float>) return JavaValue{value};
  else if constexpr (std::is_same_v<V, double>) return JavaValue{value};
  else if constexpr (std::is_convertible_v<V, std::string>) return JavaValue{std::string(value)};
  else if constexpr (std::is_convertible_v<V, JavaRef>) return JavaValue{JavaRef(value)};
  else if constexpr (requires { JavaRef(value.raw()); }) return JavaValue{JavaRef(value.raw())};
  else static_assert(sizeof(V) == 0, "no Java form for this type");
}

std::string JavaTypeName(const JavaValue& value);

// A Java answer as a C++ value. A null string reads as the empty text; any other mismatch
// raises AndroidJavaException.
template <class T>
T FromJava(const JavaValue& value) {
  if constexpr (std::is_same_v<T, void>) {
    return;
  } else if constexpr (std::is_same_v<T, JavaValue>) {
    return value;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (std::holds_alternative<std::monostate>(value)) return {};
    if (auto* s = std::get_if<std::string>(&value)) return *s;
  } else if constexpr (std::is_same_v<T, JavaRef>) {
    if (std::holds_alternative<std::monostate>(value)) return nullptr;
    if (auto* o = std::get_if<JavaRef>(&value)) return *o;
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    if (auto* l = std::get_if<std::int64_t>(&value)) return *l;
    if (auto* i = std::get_if<std::int32_t>(&value)) return *i;
  } else {
    if (auto* v = std::get_if<T>(&value)) return *v;
  }
  throw AndroidJavaException("java: answer of type " + JavaTypeName(value) + " does not convert");
}

// Argument i of a call, converted; a missing or mistyped one raises AndroidJavaException.
template <class T>
T JavaArg(const JavaArgs& args, size_t i) {
  if (i >= args.size())
    throw AndroidJavaException("java: missing argument " + std::to_string(i));
  return FromJava<T>(args[i]);
}

}  // namespace engine
