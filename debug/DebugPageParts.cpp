/*
 * Clones a template under the template's own parent and switches the copy on, since the level
 * page's template is inactive; a copy without a text label is returned unlabelled.
 */
#include "debug/DebugPageParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace Korvane {

engine::GameObject* CopyBeside(const engine::GameObject& templateObject, const std::string& label) {
  engine::GameObject* copy = engine::Instantiate(templateObject, templateObject.transform().parent());
  copy->SetActive(true);
  if (engine::Text* text = copy->GetComponentInChildren<engine::Text>(true)) text->set_text(label);
  return copy;
}

}  // namespace Korvane
