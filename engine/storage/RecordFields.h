#pragma once
// Reads and writes a saved record field by field, so that one bad field costs only itself.
// A record lists its fields once, with the range each number must lie in:
//
//   void SaveFields(engine::RecordFields& f) {
//     f.Key("ID", ID, {0, engine::RecordFields::kInt32Max});
//     f("UseCount", UseCount, {0, engine::RecordFields::kInt32Max});
//   }

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The whole numbers a saved field may hold, both ends included.
struct FieldRange {
  std::int64_t min = std::numeric_limits<std::int32_t>::min();
  std::int64_t max = std::numeric_limits<std::int32_t>::max();
};

class RecordFields {
 public:
  static constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
  static constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
  using Range = FieldRange;
  // A field that did not read (missing, wrong type, out of range) or a stored name that no
  // field claims; `field` is empty for a record that is not a JSON object at all.
  struct Problem {
    std::string field;
    std::string reason;
    bool unknown = false;
  };

  // Reads from a JSON object; with `only`, just the fields named there.
  static RecordFields Reader(const nlohmann::json& source,
                             const std::set<std::string, std::less<>>* only = nullptr);
  static RecordFields Writer(nlohmann::json& target);

  void operator()(std::string_view name, std::int32_t& value, Range range = {});
  void operator()(std::string_view name, bool& value);
  void operator()(std::string_view name, std::string& value);
  // A field without which the record means nothing, such as a list entry's ID.
  void Key(std::string_view name, std::int32_t& value, Range range = {});

  // Reading: the problems met, the stored names no field claimed among them.
  std::vector<Problem> Problems() const;
  bool KeyFailed() const { return keyFailed_; }

 private:
  RecordFields(const nlohmann::json* source, nlohmann::json* target,
               const std::set<std::string, std::less<>>* only)
      : source_(source), target_(target), only_(only) {}

  // Reading: the stored value, or null when the field is skipped or missing (noted).
  const nlohmann::json* Find(std::string_view name);
  void Fail(std::string_view name, std::string reason);
  // A field stored as one JSON kind (true/false, text), read or written as it is.
  template <class T>
  void Plain(std::string_view name, T& value, bool (nlohmann::json::*isKind)() const noexcept,
             const char* kind);

  const nlohmann::json* source_;
  nlohmann::json* target_;
  const std::set<std::string, std::less<>>* only_;
  std::set<std::string, std::less<>> visited_;
  std::vector<Problem> problems_;
  bool readingKey_ = false;
  bool keyFailed_ = false;
};

// A record type of the save files: it names its stored type and lists its fields.
template <class T>
concept SavedRecord = requires(T& record, RecordFields& fields) {
  T::kSaveType;
  record.SaveFields(fields);
};

}  // namespace engine
