#pragma once
// The model-preview rig: a camera that draws one previewed model into a render texture,
// which the unlock screens show in a raw image.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RenderTexture;
class Transform;
}  // namespace engine

namespace Korvane {

class RenderTargetManager : public engine::Component {
 public:
  std::shared_ptr<engine::RenderTexture> RenderTargetTexture;
  engine::Ref<engine::GameObject> TargetCamera;
  engine::Ref<engine::Transform> TargetObjectRoot;
  // A weak handle: the screens destroy the models they preview.
  engine::Ref<engine::GameObject> TargetObject;
  int textureSize = 512;

  // Shows a model (or nothing, with an empty target); setParent moves it under the root
  // keeping its local placement.
  void SetRenderTarget(engine::GameObject* targetObject, bool setParent);
  // Switches the preview camera off; the model stays where it is.
  void DoHide();

  void Serialize(engine::Fields& f) override;
  void Awake() override;
};

}  // namespace Korvane
