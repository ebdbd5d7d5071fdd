#pragma once
// The persistent holder of the main camera: the camera on its own object, kept across scene
// loads with the first level's camera object.

#include "core/kit/PersistentBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace Korvane {

class CameraManager : public PersistentBehaviour<CameraManager> {
 public:
  engine::Ref<engine::Camera> Main;
  engine::Ref<engine::GameObject> MainCameraObject;
  engine::Ref<engine::Transform> MainCameraTransform;

 protected:
  void Initialize() override;
  void Shutdown() override {}
};

}  // namespace Korvane
