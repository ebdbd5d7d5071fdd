/*
 * Uses the text authored on a label as a lookup key, once at start, and replaces it with the
 * language manager's string.
 */
#include "data/Localization.h"

#include "data/LanguageManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"

ENGINE_COMPONENT(Localization);

void Localization::Serialize(engine::Fields& f) { f("layout", layout); }

void Localization::Start() {
  text = GetComponent<engine::Text>();
  engine::Text* label = text.get();
  if (!label) {
    engine::Log::Warning("Localization \"" + name() + "\": no text label on its object");
    return;
  }
  label->set_text(LanguageManager::Instance().GetString(label->text()));
  // Rebuilt only after the text is set, so that the group is measured with the new string.
  if (engine::RectTransform* group = layout.get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*group);
}
