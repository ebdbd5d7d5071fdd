/*
 * Stores the camera found on its own object, together with that object and its transform. With no
 * camera it logs an error and leaves the other two references untouched.
 */
#include "core/flow/CameraManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace Korvane {

ENGINE_COMPONENT(CameraManager);

void CameraManager::Initialize() {
  Main = GetComponent<engine::Camera>();
  if (!Main) {
    engine::Log::Error("CameraManager: no camera on '" + gameObject().name() + "'");
    return;
  }
  MainCameraObject = &Main->gameObject();
  MainCameraTransform = &Main->transform();
}

}  // namespace Korvane
