/*
 * Passes the sky, fog and ambient settings to Fields by name, one call per field, so the same
 * function serves both reading and writing. The skybox is a material and goes through Resources
 * instead. renderScale is not passed, so it keeps its value.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Fields.h"
#include "engine/core/Resources.h"

namespace engine {

ENGINE_ENUM_NAMES(FogMode, {FogMode::Linear, "Linear"}, {FogMode::Exponential, "Exponential"},
                  {FogMode::ExponentialSquared, "ExponentialSquared"})
ENGINE_ENUM_NAMES(AmbientMode, {AmbientMode::Skybox, "Skybox"}, {AmbientMode::Trilight, "Trilight"},
                  {AmbientMode::Flat, "Flat"})

void RenderSettingsData::Serialize(Fields& f) {
  Resources::Field(f, "skybox", skybox);
  f("skyColor", skyColor);
  f("fog", fog);
  f("fogMode", fogMode);
  f("fogColor", fogColor);
  f("fogStartDistance", fogStartDistance);
  f("fogEndDistance", fogEndDistance);
  f("fogDensity", fogDensity);
  f("ambientMode", ambientMode);
  f("ambientLight", ambientLight);
  f("ambientIntensity", ambientIntensity);
}

}  // namespace engine
