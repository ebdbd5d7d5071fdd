/*
 * Stores a label's key and switch, and refreshes its text from LanguageManager at each read.
 */
#include "sdk/LocalizationText.h"

#include "data/LanguageManager.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace Glentary {

ENGINE_COMPONENT(LocalizationText);

void LocalizationText::Serialize(engine::Fields& f) {
  engine::Text::Serialize(f);
  f("KeyString", KeyString);
  f("IsOpenLocalize", IsOpenLocalize);
}

// Outside play mode the lookup is skipped, so reading a label there leaves its stored text
// unchanged.
const std::string& LocalizationText::text() {
  if (engine::Application::isPlaying() && IsOpenLocalize && !KeyString.empty())
    set_text(LanguageManager::Instance().GetString(KeyString));
  return engine::Text::text();
}

}  // namespace Glentary
