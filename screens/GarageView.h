#pragma once
// The garage screen: the coins held (counting to each change), the joystick the walker
// follows and the back button to the home screen.

#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
class Text;
class VirtualJoystick;
}  // namespace engine

namespace Korvane {

class GarageView : public BaseView {
 public:
  engine::Ref<engine::Text> textTopCoinNum;
  engine::Ref<engine::Button> btnBack2MainView;
  engine::Ref<engine::VirtualJoystick> joyStick;
  engine::Tween tweenCoinAnim;
  float coinAnimDuration = 0.5f;

  void DoEnter() override;
  void DoExit() override;
  engine::VirtualJoystick* GetJoyStick() const { return joyStick.get(); }
  void BtnClickBack2MainView();
  void HandleMoneyCountState(int startCount, int deltaCount);

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetCoinText(int count);
  void OfferJoyStick();

  int coinHandle_ = 0;
  bool coinBound_ = false;
  engine::ListenerHandle backHandle_;
  bool backBound_ = false;
};

}  // namespace Korvane
