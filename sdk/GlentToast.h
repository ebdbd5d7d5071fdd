#pragma once
// A short text toast: pops in, shows its text for a while of game time, then goes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace Glentary {

class GlentToast : public engine::Component {
 public:
  static constexpr float kPopSeconds = 0.15f;

  engine::Ref<engine::Transform> AnimTarget;
  engine::Ref<engine::Text> textLab;

  void Show(const std::string& text, float seconds);
  void Close();

  void Serialize(engine::Fields& f) override;

 private:
  engine::Routine CloseAfter(float seconds);
};

}  // namespace Glentary
