#pragma once
// The home screen: coin count, the round's level row, the upgrade and helper buttons, the
// settings and garage buttons, and the start area whose press starts the level.

#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Korvane {

class HomeButton;
class LevelProgressionBar;
class PointerListener;
class SettingsPopupSubView;

class MainView : public BaseView {
 public:
  static constexpr const char* kTapToPlayText = "点击开始游戏";
  static constexpr const char* kHoldToMoveText = "按住保持移动";

  engine::Ref<engine::Text> textTopCoinNum;
  engine::Ref<PointerListener> pointerEnterGame;
  engine::Ref<HomeButton> btnStrengthUpgrade;
  engine::Ref<HomeButton> btnSpeedUpgrade;
  engine::Ref<HomeButton> btnBalanceUpgrade;
  engine::Ref<engine::GameObject> goGameProgress;
  engine::Ref<engine::GameObject> goTap2Play;
  engine::Ref<engine::Text> textTap2Play;
  engine::Ref<LevelProgressionBar> levelProgressionBar;
  engine::Ref<HomeButton> btnTank;
  engine::Ref<HomeButton> btnPlane;
  engine::Ref<engine::Button> btnSettings;
  engine::Ref<SettingsPopupSubView> subviewSettings;
  engine::Ref<engine::Button> btnEnterGarage;
  engine::Ref<engine::GameObject> goGarageHint;
  engine::Tween tweenCoinAnim;
  float coinAnimDuration = 0.5f;

  void DoEnter() override;
  void DoExit() override;
  void Init();
  void Uninit();
  void BtnClickEnterGame();
  void BtnClickEnterGarage();
  void BtnClickPopupSubView();
  // The coin count changed from startCount by deltaCount (raised before the count is stored).
  void HandleMoneyCountState(int startCount, int deltaCount);
  void BtnClickOfflineEarn() {}

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetCoinText(long long coins);
  int coinHandle_ = 0;
  engine::ListenerHandle enterGameHandle_;
  engine::ListenerHandle settingsHandle_;
  engine::ListenerHandle garageHandle_;
};

}  // namespace Korvane
