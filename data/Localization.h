#pragma once
// A text label that shows its own text through the per-key language table when it starts.
// (The XML string table is Korvane::Localization; this is the scene component.)

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class Localization : public engine::Component {
 public:
  // The layout group to lay out again once the text changed, by its rectangle; optional.
  engine::Ref<engine::RectTransform> layout;
  // The label on this object, found when the component starts.
  engine::Ref<engine::Text> text;

  void Start() override;
  void Serialize(engine::Fields& f) override;
};
