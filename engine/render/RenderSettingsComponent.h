#pragma once
// A scene's sky, fog and ambient light: applied to the render settings when it wakes.

#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class RenderSettingsComponent : public Component {
 public:
  // The authored values; the render scale in it is not used.
  RenderSettingsData settings;

  void Serialize(Fields& f) override { settings.Serialize(f); }
  void Awake() override;
};

}  // namespace engine
