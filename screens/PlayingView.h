/*
 * Declares a screen with two nested lifetimes: Start and OnDestroy bracket the restart listener,
 * while DoEnter and DoExit bracket each stay on the screen with its bar and hint routine.
 */
#pragma once
// The playing screen: the restart button, the giant's destruction bar (plain or with stars)
// and the barrel-roll and hold-to-speed-up hints.

#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
}

namespace Korvane {

class GiantDestroyProgressionBar;
class GiantDestroyStarProgressionBar;

class PlayingView : public BaseView {
 public:
  engine::Ref<engine::Button> btnRestartLevel;
  engine::Ref<engine::GameObject> goGiantProgressGroup;
  engine::Ref<GiantDestroyProgressionBar> giantDestroyProgressionBar;
  engine::Ref<engine::GameObject> goGiantProgressStarGroup;
  engine::Ref<GiantDestroyStarProgressionBar> giantDestroyStarProgressionBar;
  engine::Ref<engine::GameObject> YRollHint;
  engine::Ref<engine::GameObject> goHold2SpeedUpHint;
  // Kept so that DoExit can stop the hint early; empty when the screen was entered with automatic
  // movement.
  engine::RoutineHandle crHold2SpeedUpHint;

  void DoEnter() override;
  void DoExit() override;
  void BtnClickRestartLevel();
  engine::Routine CRHold2SpeedUpHint();
  void EnableYRollHint(bool enable);

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Filled in Start and needed by OnDestroy to detach the callback, which captures this.
  engine::ListenerHandle restartHandle_;
};

}  // namespace Korvane
