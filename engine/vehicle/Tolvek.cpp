/*
 * Works on a car the caller already has: spawning moves and resets that same object rather than
 * making a copy, and the player's car is remembered in a service of the current runtime.
 */
#include "engine/vehicle/Tolvek.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/vehicle/Tolvek_CarControllerV3.h"

namespace engine {

Tolvek_Settings& Tolvek_Settings::Instance() { return Runtime::Current().Service<Tolvek_Settings>(); }

void Tolvek::SetControl(Tolvek_CarControllerV3* vehicle, bool isControllable) {
  if (vehicle) vehicle->canControl = isControllable;
}

Tolvek_CarControllerV3* Tolvek::SpawnVehicle(Tolvek_CarControllerV3* vehicle, Vector3 position,
                                             Quaternion rotation, bool registerAsPlayerVehicle,
                                             bool isControllable, bool isEngineRunning) {
  if (!vehicle) {
    Log::Error("Tolvek.SpawnVehicle: no vehicle to spawn");
    return nullptr;
  }
  GameObject& go = vehicle->gameObject();
  go.transform().SetPositionAndRotation(position, rotation);
  // If activation runs Awake, runEngineAtAwake may start the engine there. Setting control and
  // engine afterwards lets this call's arguments win.
  go.SetActive(true);
  if (Rigidbody* rb = vehicle->rigid.get()) {
    rb->set_velocity({});
    rb->set_angularVelocity({});
  }
  vehicle->canControl = isControllable;
  if (isEngineRunning) {
    vehicle->engineRunning = true;
    vehicle->fuelInput = 1;
  } else {
    // Also cancels a delayed start that is still waiting, which could otherwise turn the engine on
    // later.
    vehicle->KillEngine();
  }
  if (registerAsPlayerVehicle) RegisterPlayerVehicle(vehicle);
  return vehicle;
}

void Tolvek::RegisterPlayerVehicle(Tolvek_CarControllerV3* vehicle) {
  Tolvek_Settings::Instance().activePlayerVehicle = vehicle;
}

Tolvek_CarControllerV3* Tolvek::activePlayerVehicle() {
  return Tolvek_Settings::Instance().activePlayerVehicle.get();
}

}  // namespace engine
