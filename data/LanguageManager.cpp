/*
 * Loads two text tables during construction and answers lookups from them. One belongs to the
 * instance and comes from the static-data store; the other is shared by all instances and parsed
 * from a CSV resource. The public string getters differ only in the table and the column they hand
 * to a common lookup.
 */
#include "data/LanguageManager.h"

#include <exception>

#include "data/DataParser.h"
#include "data/StaticDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

LanguageManager& LanguageManager::Instance() {
  static LanguageManager instance;
  return instance;
}

LanguageManager::Table& LanguageManager::SystemLanguage() {
  static Table table;
  return table;
}

LanguageManager::LanguageManager() {
  _Init();
  _InitGlentCsv();
}

void LanguageManager::_Init() {
  StaticDataManager& store = StaticDataManager::Instance();
  const int count = store.getDictCount(LanguageSData::kFullName);
  // IDs are expected to run from 0 without gaps. Rows without a key are skipped, and for a
  // repeated key the row with the higher ID wins.
  for (int id = 0; id < count; ++id)
    if (auto row = store.GetDictData<LanguageSData>(id); row && row->key) _languageDict[*row->key] = row;
}

// A missing or broken table leaves the system table empty, so every lookup answers its key.
void LanguageManager::_InitGlentCsv() {
  std::optional<std::string> text = engine::Resources::LoadText(kSystemLanguageResource);
  if (!text) {
    engine::Log::Error(std::string("LanguageManager: no text resource '") + kSystemLanguageResource +
                       "'; texts show their keys");
    return;
  }
  StaticDataTable rows;
  try {
    rows = DataParser::ParseCSVToDict<LanguageSData>(StaticDataManager::Instance().LoadCSV(TextResource{*text}));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("LanguageManager: '") + kSystemLanguageResource +
                       "' does not parse (" + e.what() + "); texts show their keys");
    return;
  }
  // The shared table is touched only after parsing has succeeded, so a failed parse leaves no
  // partial rows behind.
  Table& system = SystemLanguage();
  for (int id = 0; id < static_cast<int>(rows.size()); ++id) {
    auto it = rows.find(id);
    if (it == rows.end()) continue;
    auto row = std::dynamic_pointer_cast<LanguageSData>(it->second);
    if (!row || !row->key) {
      engine::Log::Warning("LanguageManager: data row " + std::to_string(id) + " of '" +
                           kSystemLanguageResource + "' has no key; skipped");
      continue;
    }
    system[*row->key] = row;
  }
}

// An unknown key answers itself, but a known key whose column holds no text answers an empty
// string, so untranslated cells do not show their key.
std::string LanguageManager::Lookup(const Table& table, const std::string& key, const std::string& column) {
  auto it = table.find(key);
  if (it == table.end()) return key;
  auto row = std::dynamic_pointer_cast<LanguageSData>(it->second);
  if (!row) return key;
  return row->Column(column).value_or(std::string());
}

std::string LanguageManager::GetString(const std::string& key) const {
  return Lookup(_languageDict, key, LanguageSData::CurrentLanguage());
}

std::string LanguageManager::GetSystemString(const std::string& key) const {
  return Lookup(SystemLanguage(), key, LanguageSData::CurrentLanguage());
}

// The requested type is first mapped to a known column: "fr" stays "fr", while an unlisted "it"
// reads the English text.
std::string LanguageManager::GetStringOf(const std::string& key, const std::string& languageType) const {
  return Lookup(_languageDict, key, LanguageSData::GetLanguageOf(languageType));
}

// Unlike the string getters, this answers null for an unknown key, so callers must check it.
std::shared_ptr<LanguageSData> LanguageManager::GetLanguateItem(const std::string& key) const {
  auto it = _languageDict.find(key);
  return it == _languageDict.end() ? nullptr : std::dynamic_pointer_cast<LanguageSData>(it->second);
}
