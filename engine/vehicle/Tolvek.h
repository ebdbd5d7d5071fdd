#pragma once
// Static helpers of the car-physics facility: control switch, spawning, the player's car,
// and the facility's settings.

#include "engine/core/Ref.h"
#include "engine/core/RuntimeService.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Tolvek_CarControllerV3;

// Per-runtime settings and state of the facility.
struct Tolvek_Settings : RuntimeService {
  bool useTelemetry = false;  // log gear changes
  Ref<Tolvek_CarControllerV3> activePlayerVehicle;

  static Tolvek_Settings& Instance();
};

class Tolvek {
 public:
  static void SetControl(Tolvek_CarControllerV3* vehicle, bool isControllable);
  // Places a car (activating it), stops it, and sets its control and engine.
  static Tolvek_CarControllerV3* SpawnVehicle(Tolvek_CarControllerV3* vehicle, Vector3 position,
                                              Quaternion rotation,
                                              bool registerAsPlayerVehicle = false,
                                              bool isControllable = false,
                                              bool isEngineRunning = false);
  static void RegisterPlayerVehicle(Tolvek_CarControllerV3* vehicle);
  static Tolvek_CarControllerV3* activePlayerVehicle();
};

}  // namespace engine
