#pragma once
// Reads and writes the XML string table "Localization/Localization": <string value="key">
// elements with one child per language; a line break is kept as " | " in the file.
// Read throws std::runtime_error for a missing or malformed table, a string without a
// value, or a repeated key (entries read before it stay).
#include <string>
#include <vector>
#include "data/ILocalizationReader.h"

namespace Korvane {

// Every occurrence of `from` in `text` replaced by `to` (the table's line-break escapes).
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);

class LocalizationReader : public ILocalizationReader {
 public:
  static constexpr const char* path = "Localization/Localization";
  static constexpr const char* fullPath = "Assets/Resources/Localization/Localization.xml";
  static const std::vector<std::string>& languageNames();

  void Read(const std::string& language, std::map<std::string, std::string>& dictionary) override;
  void ReadAll(std::map<std::string, LocalizationPairs>& dictionary) override;
  // Writes to the data folder's "Resources/Localization/Localization.xml".
  void SaveAll(const std::map<std::string, LocalizationPairs>& dictionary) override;

  static std::string FormatRead(const std::string& value);   // "\n" as two characters -> line break
  static std::string FormatWrite(const std::string& value);  // line break -> " | "
  static std::string FormatLanguageString(const std::string& language);  // en_us -> en-US
};

}  // namespace Korvane
