/*
 * Switches the text language and translates keys through a table that a replaceable reader fills.
 * Setup() loads the table, then records the language and raises the change event; Translate()
 * answers from that table. Keys and values hold line breaks as " | " in the table, so both are
 * converted on the way in and out.
 */
#include "data/KorvaneLocalization.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "core/kit/RZUtilities.h"
#include "data/LocalizationReader.h"
#include "engine/core/Log.h"

namespace Korvane {

std::string Localization::LanguageName(Languages language) {
  // The order must match the enum values, which index this array. A value outside it answers its
  // number as text.
  static const char* const names[] = {"standard", "en_us", "de_de", "es_es", "fr_fr",
                                      "it_it",    "ja_jp", "ko_kr", "pl_pl", "pt_pt",
                                      "ru_ru",    "tr_tr", "zh_cn", "zh_tw"};
  const auto i = static_cast<std::size_t>(language);
  return i < std::size(names) ? names[i] : std::to_string(static_cast<int>(language));
}

Localization& Localization::instance() {
  static Localization made;
  return made;
}

MulticastAction<>& Localization::changed() {
  static MulticastAction<> event;
  return event;
}

Localization::Localization() : localizationReader_(std::make_unique<LocalizationReader>()) {}

std::string Localization::FormatKey(const std::string& key) { return ReplaceAll(key, "\n", " | "); }

std::string Localization::FormatValue(const std::string& value) { return ReplaceAll(value, " | ", "\n"); }

void Localization::Setup(Languages language) {
  // The standard language has no table to load, so choosing it leaves the current language in
  // place.
  if (language == Languages::standard) return;
  try {
    localizationReader_->Read(LanguageName(language), dictionary);
  } catch (const std::exception& e) {
    engine::Log::Error("Localization: the table for " + LanguageName(language) + " could not be read: " + e.what());
    return;
  }
  currentLanguage = language;
  // The event comes last so that handlers asking for texts already get the new language.
  RZUtilities::SafeExecute(changed());
}

std::string Localization::Translate(const std::string& key) const {
  if (currentLanguage == Languages::standard) return key;
  const std::string formatted = FormatKey(key);
  auto it = dictionary.find(formatted);
  // An empty translation counts as missing and falls through to the marker.
  if (it != dictionary.end() && !it->second.empty()) return FormatValue(it->second);
  std::string marker = formatted;
  // With fr_fr, "Level up" becomes "##LEVEL_UP_fr_fr_MISSING". The unsigned char matters because
  // toupper is undefined for negative values.
  std::transform(marker.begin(), marker.end(), marker.begin(),
                 [](unsigned char c) { return c == ' ' ? '_' : static_cast<char>(std::toupper(c)); });
  return "##" + marker + "_" + LanguageName(currentLanguage) + "_MISSING";
}

}  // namespace Korvane
