#pragma once
// The screen of a won level: the earned coins, the unlock progress, the multiplier gauge, and
// the two ways to take the coins (as they are, or multiplied for a rewarded advert).
#include <cstdint>
#include <memory>

#include "data/StarScore.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Korvane {

class GaugeArrow;
class VictoryViewSkinUnlockGroup;

class VictoryView : public BaseView {
 public:
  static constexpr const char* kEnterLog = "游戏闯关成功，上传关键行为。";

  engine::Ref<engine::GameObject> goTopCoinGroup;
  engine::Ref<engine::Text> textTopCoinNum;
  engine::Ref<engine::GameObject> goStarGroup;
  engine::Ref<engine::GameObject> goStar1BG, goStar2BG, goStar3BG;
  engine::Ref<engine::GameObject> goVictoryText;
  engine::Ref<VictoryViewSkinUnlockGroup> groupSkinUnlock;
  engine::Ref<engine::GameObject> goGaugeGroup;
  engine::Ref<GaugeArrow> gaugeArrow;
  engine::Ref<engine::Button> btnGetCoinRewarded;
  engine::Ref<engine::Text> textCoinRewardedNum;
  engine::Ref<engine::Button> btnGetCoin;
  engine::Ref<engine::Text> textGetCoinNum;

  void DoEnter() override;
  void DoExit() override;
  void Init();
  void Uninit();
  void BtnClickGetCoinRewarded();
  void BtnClickGetCoin();
  void UpdateStarProgressionVisual();

  std::int32_t currentLevelEarnedCoins() const { return currentLevelEarnedCoins_; }
  StarScore currentLevelStarScore() const { return currentLevelStarScore_; }
  bool IsEntering() const { return crEnterView.IsRunning(); }

  void Serialize(engine::Fields& f) override;
  void Update() override;

 private:
  struct RewardedPress {
    std::int32_t baseCoin = 0;
    std::int32_t extraRewardCoin = 0;
    std::int32_t totalRewardCoin = 0;
    bool isCallback = false;
  };

  engine::Routine CREnterView();
  void ShowCoinButtons(bool show);
  // Whether this press pays the level's coins: once per entry and once per run.
  bool Pay();
  void MoveOn();
  void SendDoublePageRecord(bool click);

  std::int32_t currentLevelEarnedCoins_ = 0;
  StarScore currentLevelStarScore_ = StarScore::Zero;
  bool enterView = false;
  bool isDoublePageClickSend = false;
  bool isRewardedGet = false;
  bool isBaseCoinPaid = false;
  engine::Ref<engine::Object> paidRun_;  // the level run whose coins were paid
  engine::WaitForSecondsRealtime waitUnlockProgressAnimation{1.0f};
  engine::WaitForSecondsRealtime waitRewardedBtnFinish{2.0f};
  engine::RoutineHandle crEnterView;
  engine::ListenerHandle rewardedClick_, plainClick_;
};

}  // namespace Korvane
