#pragma once
// Scene-wide render settings: sky, fog and ambient light, and the render scale.

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace engine {

class Fields;

enum class FogMode { Linear, Exponential, ExponentialSquared };
enum class AmbientMode { Skybox, Trilight, Flat };

struct RenderSettingsData {
  MaterialPtr skybox;
  Color skyColor{0.53f, 0.75f, 0.95f, 1.0f};
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Color fogColor{0.6f, 0.7f, 0.8f, 1.0f};
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  float fogDensity = 0.01f;
  AmbientMode ambientMode = AmbientMode::Flat;
  Color ambientLight{0.4f, 0.4f, 0.4f, 1.0f};
  float ambientIntensity = 1.0f;
  float renderScale = 1.0f;  // fraction of the window resolution rendered

  // The scene's part: everything but the render scale, which belongs to the quality setting.
  void Serialize(Fields& f);
};

// Access to the current runtime's settings.
class RenderSettings {
 public:
  static RenderSettingsData& Get();
};

}  // namespace engine
