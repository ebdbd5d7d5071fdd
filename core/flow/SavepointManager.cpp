/*
 * Gives SavepointIndex its hash and its text form. Parse cuts off the outer characters, splits the
 * rest at its single comma and reads both halves with ParseInt; a failure goes through Fail, which
 * logs the text with a reason and returns nothing.
 */
#include "core/flow/SavepointManager.h"

#include <charconv>
#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace Korvane {

ENGINE_COMPONENT(SavepointManager);

namespace {

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool ParseInt(std::string_view text, std::int32_t& out) {
  text = Trim(text);
  // from_chars does not accept a leading plus sign, so it is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // Overflow sets ec, and the end check refuses leftovers such as the "a" in "12a".
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

std::optional<SavepointManager::SavepointIndex> Fail(std::string_view text, const char* why) {
  engine::Log::Warning("SavepointIndex.Parse: '" + std::string(text) + "' " + why);
  return std::nullopt;
}

}  // namespace

std::size_t SavepointManager::SavepointIndex::GetHashCode() const {
  // Unsigned arithmetic: the mix may wrap.
  auto a = static_cast<std::uint32_t>(subscene), b = static_cast<std::uint32_t>(savepoint);
  // Multiplication binds before the xor: (1, 2) gives 397 ^ 2 = 399.
  return static_cast<std::size_t>(a * 397u ^ b);
}

std::string SavepointManager::SavepointIndex::ToString() const {
  return "(" + std::to_string(subscene) + ", " + std::to_string(savepoint) + ")";
}

std::optional<SavepointManager::SavepointIndex> SavepointManager::SavepointIndex::Parse(std::string_view text) {
  if (text.size() < 2) return Fail(text, "is too short for an index");
  // "(3, 12)" leaves "3, 12"; the space after the comma is trimmed by ParseInt.
  std::string_view inner = text.substr(1, text.size() - 2);
  auto comma = inner.find(',');
  if (comma == std::string_view::npos || inner.find(',', comma + 1) != std::string_view::npos)
    return Fail(text, "does not hold exactly two parts");
  SavepointIndex index;
  if (!ParseInt(inner.substr(0, comma), index.subscene) || !ParseInt(inner.substr(comma + 1), index.savepoint))
    return Fail(text, "holds a part that is not a decimal integer");
  return index;
}

}  // namespace Korvane
