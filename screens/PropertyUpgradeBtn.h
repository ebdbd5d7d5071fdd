#pragma once
// One of the home screen's three upgrade buttons: raises its property's saved level by one,
// paid with coins, or with a rewarded advert when the coins fall short. The three members
// differ only in what Describe answers.
#include <cstdint>

#include "ads/KorvaneAdManager.h"
#include "screens/HomeButton.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "sdk/KorvaneUsageManager.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Korvane {

struct LifetimeData;

class PropertyUpgradeBtn : public HomeButton {
 public:
  engine::Ref<engine::Button> btnUpgrade;
  engine::Ref<engine::Text> txtPropertyLevelCount;
  engine::Ref<engine::GameObject> goAd;
  engine::Ref<engine::GameObject> goMoney;
  engine::Ref<engine::GameObject> goLoading;
  engine::Ref<engine::GameObject> goUpgradeArrow;
  engine::Ref<engine::Text> txtMoneyCount;
  engine::Ref<engine::GameObject> goUpgradeEffect;

  void OnShow() override;
  void OnHide() override;
  void Init() override;
  void Uninit() override;
  void UpdateButtonState() override;
  bool IsMaxLevel() const;
  std::int32_t GetLevelUpNeedMoney() const;
  bool IsMoneyEnough() const;
  bool IsRewardedAdReady() const { return isRewardedAdReady; }
  void HandleMoneyCountState(int startCount, int deltaCount);
  void HandleRewardedAdState(bool inIsReady);
  void BtnClickUpgrade();
  void BtnClickUpgrade_Money();
  void BtnClickUpgrade_Ad();
  void PlayUpgradeEffectAnim();

  std::int32_t Level() const;
  int redraws() const { return redraws_; }

  void Serialize(engine::Fields& f) override;
  void OnDestroy() override { Uninit(); }

 protected:
  struct Member {
    const char* attr;  // "attr" of the click and success records
    PropertyUpType type;
    KorvaneAdManager::RewardedAdTag tag;
    std::int32_t cap;
    bool levelBeforeType;  // key order of the property_up record
  };
  virtual Member Describe() const = 0;
  virtual std::int32_t& LevelField(LifetimeData& life) const = 0;

 private:
  // Level + 1 and one write of the lifetime record (with any coins taken for it).
  void DoUpgrade(int costType);
  engine::Routine CRUpgradeEffectAnim();
  void Record(const char* event, int type) const;
  void ShowButton(bool show);

  bool isRewardedAdReady = false;
  std::int32_t currentCoinCount = 0;
  engine::RoutineHandle crUpdateEffectAnim;
  bool bound_ = false;
  int coinHandle_ = 0;
  int readyHandle_ = 0;
  engine::ListenerHandle click_;
  int redraws_ = 0;
};

class StrengthUpgradeBtn : public PropertyUpgradeBtn {
 protected:
  Member Describe() const override;
  std::int32_t& LevelField(LifetimeData& life) const override;
};

class SpeedUpgradeBtn : public PropertyUpgradeBtn {
 protected:
  Member Describe() const override;
  std::int32_t& LevelField(LifetimeData& life) const override;
};

class BalanceUpgradeBtn : public PropertyUpgradeBtn {
 protected:
  Member Describe() const override;
  std::int32_t& LevelField(LifetimeData& life) const override;
};

}  // namespace Korvane
