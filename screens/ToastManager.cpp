/*
 * Shows one toast object and hides it again through a tween used purely as a timer. DoPopup and
 * DoHide both end the running timer before they touch the object, so at most one timer is pending.
 */
#include "screens/ToastManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "screens/ViewReferences.h"

namespace Korvane {

ENGINE_COMPONENT(ToastManager);

void ToastManager::Serialize(engine::Fields& f) {
  f("goToast", goToast);
  f("showDuration", showDuration);
}

void ToastManager::Awake() {
  ViewReferences("ToastManager").Require("goToast", static_cast<bool>(goToast));
  tweenToHide = {};
  if (engine::GameObject* toast = goToast.get()) toast->SetActive(false);
}

void ToastManager::OnDestroy() { tweenToHide.Kill(); }

void ToastManager::DoPopup() {
  // Without this, a second popup 1.5 seconds into a 2 second toast would be hidden by the first
  // timer after only 0.5 seconds.
  if (tweenToHide) tweenToHide.Kill();
  tweenToHide = {};
  if (engine::GameObject* toast = goToast.get()) toast->SetActive(true);
  engine::Ref<engine::GameObject> toast = goToast;
  tweenToHide = engine::tween::Float(0, 1, showDuration, [](float) {}).OnComplete([toast] {
    if (engine::GameObject* go = toast.get()) go->SetActive(false);
  });
}

void ToastManager::DoHide() {
  if (tweenToHide) tweenToHide.Kill();
  tweenToHide = {};
  if (engine::GameObject* toast = goToast.get()) toast->SetActive(false);
}

}  // namespace Korvane
