/*
 * Adds a label to its runtime's registry on enable and erases it on disable; the registry holds
 * bare pointers, so a label must leave the list before it is destroyed.
 */
#include "engine/ui/WorldText.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

ENGINE_COMPONENT(WorldText);

void WorldText::Serialize(Fields& f) {
  f("text", text_);
  f("characterSize", characterSize);
  f("color", color);
  f("minPixelSize", minPixelSize);
}

void WorldText::OnEnable() { gameObject().runtime().Service<WorldTextRegistry>().labels.push_back(this); }

void WorldText::OnDisable() { std::erase(gameObject().runtime().Service<WorldTextRegistry>().labels, this); }

}  // namespace engine
