#pragma once
// .NET-style composite formatting ("{0,6}ms", "{0:D4}", "{1:0.00}"), since g++ 12 has no <format>.
//
// Items are "{index[,alignment][:format]}"; "{{" and "}}" are literal braces. A positive
// alignment pads on the left, a negative one on the right; it never truncates. Formats:
// integers take D<n> (minimum digits); numbers take F<n> (fixed), N<n> (fixed with ','
// groups) and custom patterns of '0', '#' and '.' ("0.00"); without a format, floats print
// their shortest round-trip digits. Output never depends on the locale. A malformed item is
// logged and copied to the output as written.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

class FormatArg {
 public:
  using Value = std::variant<std::string, long long, unsigned long long, double, float, bool>;

  FormatArg(std::string_view text) : value_(std::string(text)) {}
  FormatArg(const std::string& text) : value_(text) {}
  FormatArg(const char* text) : value_(std::string(text ? text : "")) {}
  FormatArg(char c) : value_(std::string(1, c)) {}
  FormatArg(bool b) : value_(b) {}
  FormatArg(float f) : value_(f) {}
  FormatArg(double d) : value_(d) {}
  template <class I, std::enable_if_t<std::is_integral_v<I> && std::is_signed_v<I>, int> = 0>
  FormatArg(I i) : value_(static_cast<long long>(i)) {}
  template <class I, std::enable_if_t<std::is_integral_v<I> && std::is_unsigned_v<I>, int> = 0>
  FormatArg(I i) : value_(static_cast<unsigned long long>(i)) {}

  const Value& value() const { return value_; }

 private:
  Value value_;
};

std::string FormatList(std::string_view pattern, const FormatArg* args, std::size_t count);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatList(pattern, list.data(), list.size());
}

}  // namespace engine
