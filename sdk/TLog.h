#pragma once
// Records a usage event from a path, an event name and alternating keys and values.

#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Korvane {

class TLog {
 public:
  TLog() = delete;

  // An odd number of parameters is logged and records nothing.
  static void Add(const std::string& path, const std::string& eventValue, const std::vector<std::string>& parameters);
  // Keys are texts; values of any kind are recorded as their text form.
  template <class... A>
  static void Add(const std::string& path, const std::string& eventValue, const A&... parameters) {
    Add(path, eventValue, std::vector<std::string>{TextOf(parameters)...});
  }

  // The text a value is recorded as: integers in decimal, floats in their shortest form.
  static std::string TextOf(const std::string& text) { return text; }
  static std::string TextOf(std::string_view text) { return std::string(text); }
  static std::string TextOf(const char* text) { return text ? text : ""; }
  template <class T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
  static std::string TextOf(T value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
      return std::to_string(value);
    } else {
      char buffer[64];
      auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
      return ec == std::errc() ? std::string(buffer, end) : std::string("0");
    }
  }
  template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
  static std::string TextOf(E value) {
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
  }
};

// The advert code's name for TLog.Add, and the exception record.
class TrackingPointUtil {
 public:
  TrackingPointUtil() = delete;
  template <class... A>
  static void Add(const std::string& path, const std::string& key, const A&... parameters) {
    TLog::Add(path, key, parameters...);
  }
  static void RecordException(const std::string& condition, const std::string& stackTrace) {
    TLog::Add("molvar_exception", "exception_log", "condition", condition, "stack_trace", stackTrace);
  }
};

}  // namespace Korvane
