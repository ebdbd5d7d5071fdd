#pragma once
// The debug menu's host, kept across scene loads: owns the four pages, the close button and
// the frame-rate counter display, and switches the pages with its state machine. The pages
// behind the main page open only once the access code has been typed in this run.

#include <cstdint>

#include "debug/DebugViewStates.h"
#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/fsm/StateMachine.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Korvane {

class DebugMainView;
class DebugLevelSelectView;
class DebugPasswordView;
class DebugCarSelectView;

class DebugViewManager : public engine::Component {
 public:
  static DebugViewManager* Instance() { return instance_.get(); }

  engine::Ref<DebugMainView> debugMainView;
  engine::Ref<DebugLevelSelectView> debugLevelSelectView;
  engine::Ref<DebugPasswordView> debugPasswordView;
  engine::Ref<DebugCarSelectView> debugCarSelectView;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::GameObject> fpsCounter;

  engine::StateMachine<DebugViewManager, DebugViewStates> fsm;

  std::int32_t clickCountNeedToUnLock = 4;
  std::int32_t curClickCountNeedToUnLock = 0;
  engine::RoutineHandle debugBtnClickCounterHandler;

  // Switches the page. Until the access code has been accepted, every page leads to the
  // access-code page. The close button shows on the main page and on the access-code page.
  void ChangeState(DebugViewStates state);
  DebugViewStates CurrentState() const { return fsm.CurrentState(); }
  // Whether this build has an access code at all (without one the menu cannot open).
  static bool HasAccessCode();
  bool IsUnlocked() const;

  void StartBtnClickCounter();
  void StopBtnClickCounter();

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void HideAll_Enter();
  void Main_Enter();
  void Main_Exit();
  void LevelSelect_Enter();
  void LevelSelect_Exit();
  void Password_Enter();
  void Password_Exit();
  void CarSelect_Enter();
  void CarSelect_Exit();

 private:
  void OnBtnClose();
  engine::Routine BtnClickCounter();

  inline static engine::Ref<DebugViewManager> instance_;
  engine::ListenerHandle closeHandle_;
  bool duplicate_ = false;
};

}  // namespace Korvane
