#pragma once
// The stored-preference store: typed ints, floats and texts in one JSON file of a folder.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "prefs.json";

  // Without a folder: kept in memory only, Save() logs and writes nothing.
  PreferenceStore() = default;
  // Reads "prefs.json" of the folder, first finishing or dropping a write that a kill cut
  // short. A damaged file is moved aside and its last-good copy is read instead.
  explicit PreferenceStore(std::filesystem::path folder);

  // A key holding another type answers the default, as on the phone.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the file atomically when something changed, keeping the replaced one as its
  // last-good copy; false (logged) on failure, and the values stay in memory for the next try.
  bool Save();

  const std::filesystem::path& FilePath() const { return file_; }

 private:
  using Value = std::variant<std::int32_t, float, std::string>;

  void Load();
  // The file's JSON object; a damaged primary file is moved aside, an unreadable one blocks saving.
  std::optional<nlohmann::json> ReadObject(const std::filesystem::path& path, bool primary);
  void Set(std::string_view key, Value value);

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  // The file is there but could neither be read nor set aside: never overwrite it.
  bool blocked_ = false;
};

}  // namespace engine
