#pragma once
// The second, self-contained string table: the XML table read for a chosen language, with
// a marker for missing translations and a change event. Until a language is chosen every
// key answers itself.
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "core/kit/MulticastAction.h"
#include "data/ILocalizationReader.h"
#include "engine/core/Format.h"

namespace Korvane {

class Localization {
 public:
  enum class Languages : std::int32_t {
    standard = 0, en_us = 1, de_de = 2, es_es = 3, fr_fr = 4, it_it = 5, ja_jp = 6,
    ko_kr = 7, pl_pl = 8, pt_pt = 9, ru_ru = 10, tr_tr = 11, zh_cn = 12, zh_tw = 13,
  };
  static std::string LanguageName(Languages language);

  static Localization& instance();
  static void Initialize() { instance(); }
  static Languages Current() { return instance().currentLanguage; }
  static void SetCurrent(Languages language) { instance().Setup(language); }
  static MulticastAction<>& changed();

  static std::string Get(const std::string& value) { return instance().Translate(value); }
  template <class... Args>
  static std::string Get(const std::string& format, const Args&... args) {
    return engine::Format(instance().Translate(format), args...);
  }
  static std::string FormatKey(const std::string& key);      // line break -> " | "
  static std::string FormatValue(const std::string& value);  // " | " -> line break

  ILocalizationReader& localizationReader() { return *localizationReader_; }
  void set_localizationReader(std::unique_ptr<ILocalizationReader> reader) { localizationReader_ = std::move(reader); }

  Localization();

 private:
  // A failing read is logged; the language stays as it was and no event is raised.
  void Setup(Languages language);
  std::string Translate(const std::string& key) const;

  std::unique_ptr<ILocalizationReader> localizationReader_;
  std::map<std::string, std::string> dictionary;
  Languages currentLanguage = Languages::standard;
};

}  // namespace Korvane
