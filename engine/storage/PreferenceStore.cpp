/*
 * Keeps typed preferences in a map and mirrors them to a JSON file, where each key holds an object
 * with a "type" and a "value". Construction recovers an interrupted save, then loads the main file
 * or, failing that, its last-good copy. Setters and deletions only change the map and raise
 * dirty_; Save writes the whole map through a SaveTransaction and lowers the flag once the commit
 * succeeds. blocked_ overrides all of this: while it is set, Save refuses to write.
 */
#include "engine/storage/PreferenceStore.h"

#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonText.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SaveTransaction.h"

namespace engine {
namespace {

using nlohmann::json;

// JSON has no NaN or infinity, so those floats are kept as texts.
json FloatToJson(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;
}

// Takes any JSON number, whole ones included, plus the three texts FloatToJson writes. A finite
// number beyond float's range, such as 1e39, is refused, since converting it would be undefined.
std::optional<float> FloatFromJson(const json& j) {
  if (j.is_number()) {
    double d = j.get<double>();
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
  }
  if (j == "NaN") return std::numeric_limits<float>::quiet_NaN();
  if (j == "Infinity") return std::numeric_limits<float>::infinity();
  if (j == "-Infinity") return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

std::optional<std::int32_t> IntFromJson(const json& j) {
  if (!j.is_number_integer()) return std::nullopt;
  // The parser stores non-negative whole numbers as unsigned, so they need their own check:
  // 2147483648 is refused here, not wrapped to -2147483648. A number written as 5.0 is a float to
  // the parser and was already turned away above.
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::int32_t>(u);
  }
  auto i = j.get<std::int64_t>();
  if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(i);
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path folder)
    : file_(std::move(folder) / kFileName) {
  const std::string name(kFileName);
  // Recovery must come before Load, which would otherwise read the folder while a cut-short save
  // is still unsettled. The named string exists because the span only points at it and needs it
  // alive during the call.
  SaveTransaction::Recover(file_.parent_path(), std::span(&name, 1));
  Load();
}

std::optional<json> PreferenceStore::ReadObject(const std::filesystem::path& path, bool primary) {
  std::error_code ec;
  // Only a certain "does not exist" returns quietly. If the check itself fails, the read below is
  // still tried, and its failure blocks saving.
  if (!std::filesystem::exists(path, ec) && !ec) return std::nullopt;
  std::optional<std::string> text = AtomicFile::Read(path);
  if (!text) {
    // Never overwritten: it may still hold the player's choices.
    if (primary) blocked_ = true;
    return std::nullopt;
  }
  std::string why;
  std::optional<json> root = JsonText::Parse(*text, &why);
  if (root && root->is_object()) return root;
  if (root) why = "not a JSON object";
  if (primary) {
    // Once the damaged file is out of the way a new one may take its name. An empty path means it
    // could not be moved, so saving is blocked to keep it from being overwritten.
    blocked_ = AtomicFile::MoveAside(path, why).empty();
  } else {
    Log::Warning("Preferences' last-good copy '" + path.string() + "' is damaged too (" + why + ")");
  }
  return std::nullopt;
}

void PreferenceStore::Load() {
  std::optional<json> root = ReadObject(file_, /*primary=*/true);
  if (!root) {
    // Reached when the main file is absent, unreadable or damaged. On a first start neither file
    // exists and the store begins empty, without a warning. If the main file was unreadable, the
    // copy's values can be used but blocked_ still stops Save.
    const std::filesystem::path lastGood = SaveTransaction::LastGoodPath(file_);
    root = ReadObject(lastGood, /*primary=*/false);
    if (!root) return;
    Log::Warning("Preferences '" + file_.string() + "' are missing or damaged; the last-good copy '" +
                 lastGood.string() + "' is read");
    dirty_ = true;  // the next save puts them back in place
  }
  for (const auto& [key, entry] : root->items()) {
    // Stays empty unless the shape, the type name and the value all agree, so an "int" entry
    // holding a text, or an unknown type name, is dropped with a warning.
    std::optional<Value> value;
    if (entry.is_object() && entry.contains("type") && entry.contains("value")) {
      const json& type = entry["type"];
      const json& v = entry["value"];
      if (type == "int") {
        if (auto i = IntFromJson(v)) value = *i;
      } else if (type == "float") {
        if (auto f = FloatFromJson(v)) value = *f;
      } else if (type == "string" && v.is_string()) {
        value = v.get<std::string>();
      }
    }
    if (value) {
      values_.emplace(key, std::move(*value));
    } else {
      // One bad entry must not cost the player the others.
      Log::Warning("Preference '" + key + "' in '" + file_.string() +
                   "' is unreadable and was dropped");
    }
  }
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // get_if gives null when the variant holds another type, so nothing is converted: a key set as
  // float 2.0 answers GetInt with the default.
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Set(key, std::int32_t{value}); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

// The shared path of the three setters. A new value replaces the old one whatever its type, so
// SetString on an int key makes it a text key. dirty_ is raised even when the value is the same as
// before.
void PreferenceStore::Set(std::string_view key, Value value) {
  // The map's std::less<> lets a string_view be looked up directly; a std::string is built only
  // for a new key.
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  dirty_ = true;
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Deleting an absent key leaves dirty_ alone, so it does not cause a write.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

// The folder and blocked_ checks come before the dirty_ one, so a store that cannot write answers
// false even when nothing has changed.
bool PreferenceStore::Save() {
  if (file_.empty()) {
    Log::Error("Preferences have no data folder; nothing was saved");
    return false;
  }
  if (blocked_) {
    Log::Error("Preferences not saved: '" + file_.string() + "' exists but could not be read");
    return false;
  }
  if (!dirty_) return true;
  json root = json::object();
  for (const auto& [key, value] : values_) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      root[key] = {{"type", "int"}, {"value", *i}};
    } else if (const auto* f = std::get_if<float>(&value)) {
      root[key] = {{"type", "float"}, {"value", FloatToJson(*f)}};
    } else {
      root[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
  }
  // Texts that are not valid UTF-8 are written with replacement characters rather than throwing.
  const std::string text = root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  // The transaction covers the folder and takes the file's name relative to it. dirty_ is cleared
  // only after Commit succeeds, so a failed save is tried again in full next time.
  SaveTransaction transaction(file_.parent_path());
  transaction.Stage(file_.filename().string(), text);
  if (!transaction.Commit()) return false;
  dirty_ = false;
  return true;
}

}  // namespace engine
