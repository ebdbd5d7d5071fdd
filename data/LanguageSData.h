#pragma once
// One localized key: its text in each of the game's eleven languages (none when the table
// has no such column).
#include <optional>
#include <string>
#include "data/StaticData.h"

class LanguageSData : public StaticData {
 public:
  static constexpr const char* kFullName = "LanguageSData";
  using Text = std::optional<std::string>;

  Text key, en, de, es, fr, id, jp, kr, pt, ru, th, vi;

  void Fields(StaticDataFields& f) override {
    f("key", key)("en", en)("de", de)("es", es)("fr", fr)("id", id)("jp", jp)("kr", kr)("pt", pt)(
        "ru", ru)("th", th)("vi", vi);
  }

  // The column of the device language (every language without a column of its own reads en).
  static std::string CurrentLanguage();
  static std::string GetLanguageOfDevice(const std::string& deviceLanguageName);
  // "id", "vi", "th", "es", "ru", "kr", "fr", "de", "jp" or "pt" exactly; anything else is en.
  static std::string GetLanguageOf(const std::string& languageType);
  // The stored text of a column by name.
  const Text& Column(const std::string& column) const;
};
