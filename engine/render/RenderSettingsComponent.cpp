/*
 * Replaces the live render settings as a whole, setting the render scale aside first because the
 * copy overwrites it.
 */
#include "engine/render/RenderSettingsComponent.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

ENGINE_COMPONENT(RenderSettingsComponent);

void RenderSettingsComponent::Awake() {
  RenderSettingsData& current = RenderSettings::Get();
  float scale = current.renderScale;
  current = settings;
  current.renderScale = scale;
}

}  // namespace engine
