/*
 * Lets one description of a record's fields serve for both reading and writing JSON. A Writer puts
 * each value into target_; a Reader looks each name up in source_, checks its kind and range, and
 * changes the caller's variable only when the stored value fits. Misfits are gathered as problems
 * instead of stopping the read, and Problems adds the stored names that no field asked for.
 */
#include "engine/storage/RecordFields.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// A short rendering of a stored value for log lines; texts of hostile size are cut.
std::string Shown(const json& value) {
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  // Up to 40 characters are shown whole; 41 or more become the first 37 and three dots, again 40.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

}  // namespace

// The source and the optional name set are used through pointers, so both must outlive the
// returned reader. A source that is not an object yields one problem with an empty name, and Find
// then adds none per field.
RecordFields RecordFields::Reader(const json& source, const std::set<std::string, std::less<>>* only) {
  RecordFields fields(&source, nullptr, only);
  if (!source.is_object()) fields.problems_.push_back({"", "it is not a record", false});
  return fields;
}

RecordFields RecordFields::Writer(json& target) {
  target = json::object();
  return RecordFields(nullptr, &target, nullptr);
}

const json* RecordFields::Find(std::string_view name) {
  if (!source_->is_object()) {
    if (readingKey_) keyFailed_ = true;
    return nullptr;
  }
  visited_.emplace(name);
  // A field outside the chosen set keeps the caller's value and is not reported.
  if (only_ && !only_->contains(name)) return nullptr;
  auto it = source_->find(name);
  if (it == source_->end()) {
    Fail(name, "is missing");
    return nullptr;
  }
  return &*it;
}

void RecordFields::Fail(std::string_view name, std::string reason) {
  problems_.push_back({std::string(name), std::move(reason), false});
  if (readingKey_) keyFailed_ = true;
}

void RecordFields::operator()(std::string_view name, std::int32_t& value, Range range) {
  if (target_) {
    (*target_)[std::string(name)] = value;
    return;
  }
  const json* stored = Find(name);
  if (!stored) return;
  // nlohmann would wrap 1e20 or 4294967301 silently; only exact whole numbers in range pass.
  bool fits = false;
  std::int64_t v = 0;
  // Unsigned values are compared before conversion, because 18446744073709551615 would turn into
  // -1 as a signed number and could pass a range that allows negatives.
  if (stored->is_number_unsigned()) {
    const auto u = stored->get<std::uint64_t>();
    fits = u <= static_cast<std::uint64_t>(range.max);
    v = fits ? static_cast<std::int64_t>(u) : 0;
    fits = fits && v >= range.min;
  } else if (stored->is_number_integer()) {
    v = stored->get<std::int64_t>();
    fits = v >= range.min && v <= range.max;
  }
  if (!fits) {
    Fail(name, "is " + Shown(*stored) + ", not a whole number from " + std::to_string(range.min) +
                   " to " + std::to_string(range.max));
    return;
  }
  value = static_cast<std::int32_t>(v);
}

void RecordFields::operator()(std::string_view name, bool& value) {
  Plain(name, value, &json::is_boolean, "true or false");
}

void RecordFields::operator()(std::string_view name, std::string& value) {
  Plain(name, value, &json::is_string, "a text");
}

// Shared by the kinds that need no range check; the caller passes the json test to apply and the
// words for the message.
template <class T>
void RecordFields::Plain(std::string_view name, T& value, bool (json::*isKind)() const noexcept,
                         const char* kind) {
  if (target_) {
    (*target_)[std::string(name)] = value;
    return;
  }
  const json* stored = Find(name);
  if (!stored) return;
  if (!(stored->*isKind)()) {
    Fail(name, "is " + Shown(*stored) + ", not " + kind);
    return;
  }
  value = stored->get<T>();
}

// While the flag is up, a failure inside the ordinary field read also sets keyFailed_. Key itself
// does not reset keyFailed_, so a later good key does not hide an earlier bad one.
void RecordFields::Key(std::string_view name, std::int32_t& value, Range range) {
  readingKey_ = true;
  (*this)(name, value, range);
  readingKey_ = false;
}

// Call it after all fields have been read, since a name not yet visited counts as unknown. Writers
// and readers limited to chosen names skip that search; for the latter, unvisited names prove
// nothing.
std::vector<RecordFields::Problem> RecordFields::Problems() const {
  std::vector<Problem> all = problems_;
  if (target_ || only_ || !source_->is_object()) return all;
  for (const auto& [name, value] : source_->items())
    if (!visited_.contains(name)) all.push_back({name, "is not a field of the record", true});
  return all;
}

}  // namespace engine
