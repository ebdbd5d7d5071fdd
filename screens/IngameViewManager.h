#pragma once
// The owner of the in-game screens and their state machine. (Here the state and the playing
// screen's barrel-roll hint; the screens themselves come with the screens subsystem.)

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "screens/IngameViewStates.h"

namespace Korvane {

class IngameViewManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> yRollHint;  // the playing screen's barrel-roll hint

  IngameViewStates CurrentState() const { return state_; }
  void ChangeState(IngameViewStates state) { state_ = state; }
  void EnableYRollHint(bool enable);

  void Serialize(engine::Fields& f) override;

 private:
  IngameViewStates state_ = IngameViewStates::HideAll;
};

}  // namespace Korvane
