/*
 * Turns the text of a type-row cell into a named converter, which later turns data cells into
 * typed values. All lookups and registrations go through one process-wide map behind a mutex,
 * filled with the built-in types when it is first used. Resolve tries the text as a full name and
 * then as a keyword, and throws when neither matches.
 */
#include "data/CsvCellType.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <map>
#include <mutex>

namespace CSV {

namespace {

// The whole text as a number of type N, or a format error.
template <class N>
N Number(const std::string& text) {
  // An empty cell reads as zero, so a blank number is not an error.
  if (text.empty()) return N{};
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (*first == '+') ++first;  // from_chars takes no plus sign
  N value{};
  auto [end, ec] = std::from_chars(first, last, value);
  // The number must use up the whole text: "12a" stops at the 'a' and fails, as does "3.5" in an
  // integer column.
  if (ec != std::errc() || end != last || first == last)
    throw ParseError("format error: '" + text + "' is not a number of its column's type");
  return value;
}

std::any ToInt32(const std::string& t) { return Number<std::int32_t>(t); }
std::any ToUInt32(const std::string& t) {
  if (!t.empty() && t[0] == '-') throw ParseError("format error: '" + t + "' is negative");
  return Number<std::uint32_t>(t);
}
std::any ToFloat(const std::string& t) { return Number<float>(t); }
std::any ToDouble(const std::string& t) { return Number<double>(t); }
// Just the exact text "1" is true; "true" and an empty cell both read as false.
std::any ToBool(const std::string& t) { return t == "1"; }
std::any ToText(const std::string& t) { return t; }
std::any ToInt64(const std::string& t) { return Number<std::int64_t>(t); }

struct Registry {
  std::mutex mutex;
  std::map<std::string, CellType, std::less<>> types{
      {"int32", {"int32", ToInt32}},       {"uint32", {"uint32", ToUInt32}},
      {"float32", {"float32", ToFloat}},   {"float64", {"float64", ToDouble}},
      {"bool", {"bool", ToBool}},          {"string", {"string", ToText}},
      {"int64", {"int64", ToInt64}}};
};

Registry& registry() {
  // Built on the first call, so a registration made during static initialization elsewhere still
  // finds the map ready.
  static Registry r;
  return r;
}

}  // namespace

bool CellTypes::Register(std::string fullName, CellType::Converter convert) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // A taken name is refused, so a built-in type cannot be replaced.
  if (!convert || r.types.count(fullName)) return false;
  CellType type{fullName, convert};
  r.types.emplace(std::move(fullName), std::move(type));
  return true;
}

const CellType* CellTypes::Find(std::string_view fullName) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.types.find(fullName);
  // The pointer may be used after the lock is released: map nodes do not move on insertion and no
  // entry is erased.
  return it == r.types.end() ? nullptr : &it->second;
}

CellType CellTypes::Resolve(const std::string& text) {
  // The full name is matched in its exact case, the keywords in any case: "INT" gives int32, while
  // "Int32" fails unless it was registered.
  const CellType* found = Find(text);
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // A keyword wins over a full name.
  static const std::pair<const char*, const char*> keywords[] = {
      {"uint", "uint32"}, {"string", "string"}, {"int", "int32"},
      {"float", "float32"}, {"bool", "bool"},   {"long", "int64"}};
  for (const auto& [keyword, name] : keywords)
    if (lower == keyword) found = Find(name);
  if (!found) throw ParseError("error type:" + text);
  return *found;
}

}  // namespace CSV
