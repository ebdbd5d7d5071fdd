/*
 * Maps a device language or a language code to a text column and reads that column from a row.
 * English is the fallback at each step. A new language needs an entry in both mappings and in
 * Column(), or its texts come out in English.
 */
#include "data/LanguageSData.h"

#include <utility>

#include "engine/core/Application.h"

std::string LanguageSData::CurrentLanguage() {
  return GetLanguageOfDevice(engine::Application::systemLanguage());
}

std::string LanguageSData::GetLanguageOfDevice(const std::string& deviceLanguageName) {
  static const std::pair<const char*, const char*> columns[] = {
      {"French", "fr"},  {"German", "de"},     {"Indonesian", "id"}, {"Japanese", "jp"},
      {"Korean", "kr"},  {"Portuguese", "pt"}, {"Russian", "ru"},    {"Spanish", "es"},
      {"Thai", "th"},    {"Vietnamese", "vi"}};
  // The match is exact and case-sensitive: "French" gives "fr", "french" gives "en".
  for (const auto& [language, column] : columns)
    if (deviceLanguageName == language) return column;
  return "en";
}

std::string LanguageSData::GetLanguageOf(const std::string& languageType) {
  for (const char* code : {"id", "vi", "th", "es", "ru", "kr", "fr", "de", "jp", "pt"})
    if (languageType == code) return code;
  return "en";
}

// The reference points into this row, so it must not outlive it.
const LanguageSData::Text& LanguageSData::Column(const std::string& column) const {
  if (column == "de") return de;
  if (column == "es") return es;
  if (column == "fr") return fr;
  if (column == "id") return id;
  if (column == "jp") return jp;
  if (column == "kr") return kr;
  if (column == "pt") return pt;
  if (column == "ru") return ru;
  if (column == "th") return th;
  if (column == "vi") return vi;
  return en;
}
