#pragma once
// The game's text lookup: a key's text in the device language's column, or the key itself
// when the key is not in the table. The system table comes from the CSV text
// "system_language"; the per-key table from the static-data store's LanguageSData table.
#include <map>
#include <memory>
#include <string>
#include "data/LanguageSData.h"
#include "data/StaticData.h"

class LanguageManager {
 public:
  static constexpr const char* kSystemLanguageResource = "system_language";
  using Table = std::map<std::string, std::shared_ptr<StaticData>>;

  static LanguageManager& Instance();
  LanguageManager();

  void Start() {}
  // A found row answers its column's text as stored; a column the table lacks reads empty.
  std::string GetString(const std::string& key) const;
  std::string GetSystemString(const std::string& key) const;
  std::string GetStringOf(const std::string& key, const std::string& languageType) const;
  std::shared_ptr<LanguageSData> GetLanguateItem(const std::string& key) const;  // spelled so

 private:
  static Table& SystemLanguage();  // shared by every instance
  static std::string Lookup(const Table& table, const std::string& key, const std::string& column);
  void _Init();
  void _InitGlentCsv();

  Table _languageDict;
};
