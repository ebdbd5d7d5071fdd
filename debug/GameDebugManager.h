#pragma once
// The debug switch board: the switches and sliders behind the testers' debug menu, the level
// jump and the vehicle swap, created and initialised once by the game-services root. It acts
// on the game through DebugGameLink.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {
class GameObject;
}

namespace Korvane {

class GameDebugManager {
 public:
  // Vehicles that are not in the vehicle table, listed before it.
  static constexpr std::array<std::string_view, 4> FixedVehiclePaths = {
      "Korvane/Vehicle/PlayerCar5_Custom", "Korvane/Vehicle/Truck_Custom__ReCreate",
      "Korvane/Vehicle/Bus_Custom_ReCreate", "Korvane/Vehicle/Truck_Custom__ReCreate_Tank"};

  // Slider bounds.
  static constexpr std::int32_t minScreenWidthDivideCount = 1;
  static constexpr std::int32_t maxScreenWidthDivideCount = 100;
  static constexpr float minScreenWidthMultiplierHC = 0.015625f;
  static constexpr float maxScreenWidthMultiplierHC = 64.0f;
  static constexpr float minRenderScale = 0.1f;
  static constexpr float maxRenderScale = 2.0f;

  // Empty renderer caches and the switches as the game starts; applies nothing to the game.
  void OnInit();

  // Jumps to a level (0-based): the save first, so the jump survives a stop mid-load.
  void ChangeLevel(int levelIndex);
  // Puts an already made vehicle into a car slot of the running level.
  void ChangePlayerVehicle(int playerIndex, engine::GameObject* newVehicle);
  std::vector<std::string> GetAllVehiclePaths() const;
  std::vector<std::string> GetAllVehicleNames(const std::vector<std::string>& allVehiclePaths) const;
  static std::string GetVehicleName(std::string_view vehiclePath);

  // Sliders: setters take a position in 0..1, getters answer the position of the current value.
  void SetTouchControlSensitivity(float sensitivity);
  float GetTouchControlSensitivity() const;
  void SetTouchControlSensitivityHC(float sensitivity);
  float GetTouchControlSensitivityHC() const;
  void SetRenderScale(float renderScaleRatio);
  float GetRenderScale() const;
  float GetRenderScaleRatio(float renderScale) const;

  // Switches: each stores its state and acts on the game.
  void SetFPSCounter(bool enable);
  void SetGameUI(bool enable);
  void SetEnvironmentRenderer(bool enable);
  void SetCarRenderer(bool enable);
  void SetCarTrackRenderer(bool enable);
  void SetSkyboxRenderer(bool enable);
  void SetGiantRenderer(bool enable);
  void SetGamePlayLogic(bool enable);
  void SetFPS120(bool enable);
  void SetPhysicsSimulation(bool enable);
  void SetDiv_Prop_AssembleOption(bool enable);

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

  // Renderers a switch turned off and will turn on again; weak, as a level change destroys them.
  using RendererCache = std::vector<engine::Ref<engine::MeshRenderer>>;
  RendererCache cacheEnvironmentRenderers;
  RendererCache cacheCarRenderers;
  RendererCache cacheCarTrackRenderers;
  RendererCache cacheGiantRenderers;

 private:
  static void HideRenderers(const std::vector<engine::GameObject*>& roots, RendererCache& cache);
  static void RestoreRenderers(RendererCache& cache);
  static void SwitchRenderers(bool enable, const std::vector<engine::GameObject*>& roots, RendererCache& cache);
};

}  // namespace Korvane
