/*
 * Links a preview camera to a texture and switches the camera with the model. Awake creates the
 * texture and hands it to the camera; after that SetRenderTarget and DoHide decide whether the
 * camera runs.
 */
#include "screens/RenderTargetManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "screens/ViewReferences.h"

namespace Korvane {

ENGINE_COMPONENT(RenderTargetManager);

void RenderTargetManager::Serialize(engine::Fields& f) {
  f("TargetCamera", TargetCamera);
  f("TargetObjectRoot", TargetObjectRoot);
  f("textureSize", textureSize);
}

void RenderTargetManager::Awake() {
  ViewReferences check("RenderTargetManager");
  check.Require("TargetCamera", static_cast<bool>(TargetCamera));
  check.Require("TargetObjectRoot", static_cast<bool>(TargetObjectRoot));
  // Created once, so changing textureSize later has no effect. The default gives 512 by 512.
  RenderTargetTexture = std::make_shared<engine::RenderTexture>(textureSize, textureSize);
  if (engine::GameObject* camera = TargetCamera.get())
    if (auto* cam = camera->GetComponent<engine::Camera>()) cam->targetTexture = RenderTargetTexture;
}

void RenderTargetManager::SetRenderTarget(engine::GameObject* targetObject, bool setParent) {
  TargetObject = targetObject;
  if (targetObject && setParent && TargetObjectRoot)
    targetObject->transform().SetParent(TargetObjectRoot.get(), false);
  // A null target also clears TargetObject and turns the camera off, whereas DoHide leaves
  // TargetObject set.
  if (engine::GameObject* camera = TargetCamera.get()) camera->SetActive(targetObject != nullptr);
}

void RenderTargetManager::DoHide() {
  if (engine::GameObject* camera = TargetCamera.get()) camera->SetActive(false);
}

}  // namespace Korvane
