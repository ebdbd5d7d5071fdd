#pragma once
// A text label that stands at a point in the world and is drawn facing the screen, over the
// 3D view and under the screen's canvases (a price over a pad). The camera drawn last onto
// the screen that sees its layer places it; behind that camera it is not drawn.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RuntimeService.h"
#include "engine/math/Color.h"

namespace engine {

class WorldText : public Component {
 public:
  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }
  // World units from the bottom of a line to its top.
  float characterSize = 0.5f;
  Color color = Color::white();
  // Labels smaller than this many pixels are not drawn.
  int minPixelSize = 6;

  void Serialize(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string text_;
};

// The enabled labels of a runtime, for the draw list.
struct WorldTextRegistry : RuntimeService {
  std::vector<WorldText*> labels;
};

}  // namespace engine
