/*
 * Both gates make the same check once, at Start: the object is active only if a config exists and
 * enables vehicle rotation, so no config means off.
 */
#include "play/StuntGates.h"

#include "data/GameConfigManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "play/CarSettings.h"

ENGINE_COMPONENT(PlayerYRotateConfig);
ENGINE_COMPONENT(PlayerZRotateConfig);

namespace {
void Gate(engine::GameObject& object) {
  const Korvane::GameConfigManager* config = CarSettings::Config();
  object.SetActive(config && config->EnableVehicleRotate());
}
}  // namespace

void PlayerYRotateConfig::Start() { Gate(gameObject()); }
void PlayerZRotateConfig::Start() { Gate(gameObject()); }
