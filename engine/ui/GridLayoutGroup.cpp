/*
 * Places the active children one after another into a grid, computing each cell's column and row
 * from a running index.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::Serialize(Fields& f) {
  f("cellSize", cellSize);
  f("spacing", spacing);
  f("padding", padding);
  f("constraintCount", constraintCount);
}

void GridLayoutGroup::SetLayout() {
  // At least one column, since the index is divided by it.
  const int columns = std::max(1, constraintCount);
  int index = 0;
  for (Transform* child : transform().children()) {
    if (!child || !child->gameObject().activeSelf()) continue;
    auto* rect = child->gameObject().GetComponent<RectTransform>();
    // Skipped children take no index, so they leave no gap.
    if (!rect) continue;
    const int column = index % columns, row = index / columns;
    rect->set_anchorMin({0, 1});
    rect->set_anchorMax({0, 1});
    rect->set_pivot({0, 1});
    rect->set_sizeDelta(cellSize);
    // Anchored top-left, y runs negative downwards. Three columns, cells of 100, spacing 10 and
    // padding 5 put index 4 at (115, -115).
    rect->set_anchoredPosition({padding.x + column * (cellSize.x + spacing.x),
                                -(padding.y + row * (cellSize.y + spacing.y))});
    ++index;
  }
}

}  // namespace engine
