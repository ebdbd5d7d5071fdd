#pragma once
// Static access to the game's one preference store, kept in the player's data folder.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
 public:
  // Set once by the application (tests set a temporary folder). Reads the folder's
  // stored preferences; unsaved changes of a previous folder are dropped. Until it is
  // called the preferences live in memory only and Save() writes nothing.
  static void SetDirectory(const std::filesystem::path& folder);

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();
};

}  // namespace engine
