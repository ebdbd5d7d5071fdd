/*
 * Waits for the level-loaded event, then picks a scenery index, creates that scenery under itself
 * and applies a matching sky. The index comes from the game-services root and is wrapped to the
 * lists' sizes, so one number drives both scenery and sky. Sky, fog and ambient light go into the
 * global render settings, not into this object.
 */
#include "play/Environment.h"

#include <array>
#include <memory>
#include <string>

#include "data/GameConfigManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "play/GamePlayLogic.h"

namespace Korvane {

ENGINE_COMPONENT(Environment);

namespace {

engine::Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

struct SkyLight {
  engine::Color fog;
  engine::Color ambient;
};

// Indexed by sky number, so the order here has to match that of the sky material list.
const std::array<SkyLight, 3> kSkyLights = {{
    {Rgb(127, 235, 255), Rgb(161, 161, 161)},
    {Rgb(66, 125, 172), Rgb(87, 146, 208)},
    {Rgb(19, 33, 55), Rgb(59, 73, 92)},
}};

}  // namespace

void Environment::Serialize(engine::Fields& f) {
  f("EnvironmentTemplates", EnvironmentTemplates);
  f("SkyBoxMaterialTemplates", SkyBoxMaterialTemplates);
}

void Environment::Awake() { handle_ = GamePlayLogic::OnLevelLoadFinised.Add([this] { SetUp(); }); }

void Environment::OnDestroy() { GamePlayLogic::OnLevelLoadFinised.Remove(handle_); }

void Environment::SetUp() {
  // With no scenery listed, the sky and the configuration's EnvironmentRoot are left alone too.
  if (EnvironmentTemplates.empty()) return;
  const int count = static_cast<int>(EnvironmentTemplates.size());
  // Used when there is no services root: the second scenery, or the only one after wrapping.
  int index = 1;
  if (KorvaneGameCommercializationManager* root = KorvaneGameCommercializationManager::Instance()) {
    index = root->GetEnvironmentIndex(count);
    if (GameConfigManager* config = root->GameConfigMgr.get()) config->EnvironmentRoot = this;
  }
  // The remainder of a negative number is negative in C++, hence the added count: with 3
  // sceneries, -1 becomes 2 and 4 becomes 1.
  index = ((index % count) + count) % count;
  const engine::ResourceRef& ref = EnvironmentTemplates[static_cast<std::size_t>(index)];
  if (const engine::Template t = engine::Resources::LoadTemplate(ref))
    engine::Instantiate(t, &transform());
  else
    engine::Log::Error("Environment: no scenery template at \"" + ref.path + "\"");
  if (SkyBoxMaterialTemplates.empty()) {
    engine::Log::Warning("Environment: no sky materials, the sky stays as it is");
    return;
  }
  // Wrapped again because the lists can differ in length: scenery 4 with 3 skies uses sky 1.
  ApplySky(index % static_cast<int>(SkyBoxMaterialTemplates.size()), SkyBoxMaterialTemplates);
}

void Environment::ApplySky(int e, const std::vector<engine::ResourceRef>& skyboxes) {
  engine::RenderSettingsData& settings = engine::RenderSettings::Get();
  if (e >= 0 && e < static_cast<int>(skyboxes.size())) {
    // The settings get a copy, so later changes to the active sky don't touch the loaded material.
    if (engine::MaterialPtr sky = engine::Resources::Load<engine::Material>(skyboxes[static_cast<std::size_t>(e)].path))
      settings.skybox = std::make_shared<engine::Material>(*sky);
    else
      engine::Log::Error("Environment: no sky material at \"" + skyboxes[static_cast<std::size_t>(e)].path + "\"");
  }
  // A sky beyond the table keeps the fog and ambient light already in force; an index outside both
  // lists changes nothing.
  if (e < 0 || e >= static_cast<int>(kSkyLights.size())) return;
  settings.fog = true;
  settings.fogMode = engine::FogMode::Linear;
  settings.fogStartDistance = 250.0f;
  settings.fogEndDistance = 812.0f;
  settings.fogColor = kSkyLights[static_cast<std::size_t>(e)].fog;
  settings.ambientMode = engine::AmbientMode::Flat;
  settings.ambientLight = kSkyLights[static_cast<std::size_t>(e)].ambient;
  settings.ambientIntensity = 0.0f;
}

}  // namespace Korvane
