/*
 * Resolves the font file of the current string-table language through the scene instance and keeps
 * one answer, found or not, until another language is asked for.
 */
#include "data/LocalizationFontsData.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Korvane {

ENGINE_COMPONENT(LocalizationFontsData);

void LocalizationFontsData::Serialize(engine::Fields& f) { f("fontPaths", fontPaths); }

const LocalizedFont* LocalizationFontsData::Get() {
  LocalizationFontsData* data = instance();
  return data ? data->GetInternal(Localization::Current()) : nullptr;
}

const LocalizedFont* LocalizationFontsData::GetInternal(Localization::Languages language) {
  // A failure is kept too, so a missing font is logged once per change of language. Without
  // loaded_, a first request for en_us would match the initial value of current and skip the
  // lookup.
  if (!loaded_ || language != current) {
    loaded_ = true;
    found_ = false;
    current = language;
    const auto index = static_cast<std::size_t>(language);
    // A language past the authored list would read beyond it.
    if (index >= fontPaths.size() || fontPaths[index].empty()) {
      engine::Log::Error("LocalizationFontsData: no font path for " + Localization::LanguageName(language));
    } else if (auto file = engine::Resources::Locate(fontPaths[index], {".ttf", ".otf", ".ttc"})) {
      font_ = {fontPaths[index], *file};
      found_ = true;
    } else {
      engine::Log::Error("LocalizationFontsData: no font '" + fontPaths[index] + "' for " +
                         Localization::LanguageName(language));
    }
  }
  // Points at the member, so its contents change with the next language resolved.
  return found_ ? &font_ : nullptr;
}

}  // namespace Korvane
