#pragma once
// The debug switch board: the switches behind the testers' debug menu and the state they
// describe, created and initialised once by the game-services root.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace Korvane {

class GameDebugManager {
 public:
  // Empty renderer caches and the switches as the game starts; applies nothing to the game.
  void OnInit();

  bool EnableFPSCounter = false;
  bool EnableGameUI = false;
  bool EnableEnvironmentRenderer = false;
  bool EnableCarRenderer = false;
  bool EnableCarTrackRenderer = false;
  bool EnableSkyboxRenderer = false;
  bool EnableGiantRenderer = false;
  bool EnableGamePlayLogic = false;
  bool EnableFPS120 = false;
  bool EnablePhysicsSimulation = false;
  // 1 forces the add-on assembly A/B result; off unless a tester turns it on.
  std::int32_t Option_Div_Prop_Assemble = 0;

  // Renderers a switch turned off and will turn on again.
  using RendererCache = std::vector<engine::Ref<engine::MeshRenderer>>;
  RendererCache cacheEnvironmentRenderers;
  RendererCache cacheCarRenderers;
  RendererCache cacheCarTrackRenderers;
  RendererCache cacheGiantRenderers;
};

}  // namespace Korvane
