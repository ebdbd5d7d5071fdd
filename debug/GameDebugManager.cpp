#include "debug/GameDebugManager.h"

namespace Korvane {

void GameDebugManager::OnInit() {
  cacheEnvironmentRenderers = {};
  cacheCarRenderers = {};
  cacheCarTrackRenderers = {};
  cacheGiantRenderers = {};
  EnableGameUI = true;
  EnableEnvironmentRenderer = true;
  EnableCarRenderer = true;
  EnableCarTrackRenderer = true;
  EnableSkyboxRenderer = true;
  EnableGiantRenderer = true;
  EnableGamePlayLogic = true;
  EnablePhysicsSimulation = true;
  EnableFPSCounter = false;
  EnableFPS120 = false;
}

}  // namespace Korvane
