#pragma once
// The shared toast: shown by DoPopup for showDuration seconds of game time (a popup while it
// shows starts the full time again), hidden at once by DoHide.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Korvane {

class ToastManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> goToast;
  float showDuration = 2;
  engine::Tween tweenToHide;

  void DoPopup();
  void DoHide();

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Korvane
