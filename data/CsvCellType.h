#pragma once
// The cell types a typed CSV text can name in its type row: the six keywords, and further
// types registered by their full name, each with the converter of a cell's text.
#include <any>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CSV {

// A parse that cannot go on: a bad type name, a bad number, an unknown enumeration text,
// a field of another type, or a lookup on a row without a header.
class ParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CellType {
  using Converter = std::any (*)(const std::string& text);
  std::string name;
  Converter convert = nullptr;
  bool operator==(const CellType& o) const { return name == o.name; }
};

class CellTypes {
 public:
  // The type a type-row cell names, or a ParseError "error type:" + text.
  static CellType Resolve(const std::string& text);
  // Further types by full name; the built-in ones are "int32", "uint32", "float32",
  // "float64", "bool", "string" and "int64".
  static bool Register(std::string fullName, CellType::Converter convert);
  static const CellType* Find(std::string_view fullName);
};

// The converter of an enumeration: a member name (exact case) or its number.
template <class E>
std::any ParseEnum(const std::string& text, const std::vector<std::pair<std::string, E>>& members) {
  for (const auto& [name, value] : members)
    if (name == text) return value;
  if (!text.empty()) {
    try {
      size_t used = 0;
      long long n = std::stoll(text, &used);
      if (used == text.size()) return static_cast<E>(n);
    } catch (const std::exception&) {
    }
  }
  throw ParseError("no member of the enumeration is named '" + text + "'");
}

}  // namespace CSV
