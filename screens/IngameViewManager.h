#pragma once
// The owner of the in-game screens: switches them through a state machine over
// IngameViewStates (one screen open at a time) and holds the shared toast and the
// model-preview rig.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fsm/StateMachine.h"
#include "screens/IngameViewStates.h"

namespace engine {
class GameObject;
}

namespace Korvane {

class AssembleView;
class BaseView;
class MainView;
class PlayingView;
class ToastManager;
class RenderTargetManager;
class Joystick;

class IngameViewManager : public engine::Component {
 public:
  engine::Ref<AssembleView> assembleView;
  engine::Ref<MainView> mainView;
  engine::Ref<PlayingView> playingView;
  // The result, garage and leaderboard screens are held by their base: their classes live
  // beside their own screens.
  engine::Ref<BaseView> victoryView;
  engine::Ref<BaseView> firstFailedView;
  engine::Ref<BaseView> secondFailedView;
  engine::Ref<BaseView> rewardGetView;
  engine::Ref<BaseView> garageView;
  engine::Ref<BaseView> leaderBoardView;
  engine::Ref<ToastManager> totastMgr;
  engine::Ref<RenderTargetManager> renderTargetMgr;
  engine::StateMachine<IngameViewManager, IngameViewStates> fsm;

  IngameViewStates CurrentState() const { return fsm.CurrentState(); }
  void ChangeState(IngameViewStates states);
  // Alpha of every screen and the toast; active states and input are left alone.
  void EnableCanvas(bool enable);
  void PopupToast();
  void EnableYRollHint(bool enable);
  // The garage screen's joystick, set by the garage screen when it has one.
  engine::Ref<engine::Component> garageJoyStick;
  engine::Component* GetGarageViewJoyStick() const { return garageJoyStick.get(); }

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnDisable() override;

  void HideAll_Enter();
  void Assemble_Enter();
  void Assemble_Exit();
  void Main_Enter();
  void Main_Exit();
  void Playing_Enter();
  void Playing_Exit();
  void Victory_Enter();
  void Victory_Exit();
  void FirstFailed_Enter();
  void FirstFailed_Exit();
  void SecondFailed_Enter();
  void SecondFailed_Exit();
  void Garage_Enter();
  void Garage_Exit();
  void RewardGet_Enter();
  void RewardGet_Exit();
  void LeaderBoard_Enter();
  void LeaderBoard_Exit();

 private:
  BaseView* Screen(int fieldIndex) const;
  void Enter(int fieldIndex, bool high);
  void Exit(int fieldIndex);
};

}  // namespace Korvane
