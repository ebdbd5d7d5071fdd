#pragma once
// One buildable item of the garage: shows its locked, building or finished look, takes coins
// from its coin pad or a rewarded advert from its advert pad, and makes its finished model.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screens/GarageItemData.h"

namespace engine {
class GameObject;
}

namespace Korvane {

class GarageGameManager;
class GarageItemAdPaidTrigger;
class GarageItemCoinPaidTrigger;

class GarageItem : public engine::Component {
 public:
  std::int32_t ID = 0;
  engine::Ref<GarageItemAdPaidTrigger> AdPaidTrigger;
  engine::Ref<GarageItemCoinPaidTrigger> CoinPaidTrigger;
  engine::Ref<engine::GameObject> LockedVisual;
  engine::Ref<engine::GameObject> BuildVisual;
  engine::Ref<engine::GameObject> FinishedVisual;

  engine::Ref<engine::GameObject> modelGO;
  GarageItemData garageItemData;
  engine::RoutineHandle crCoinPay;
  std::int32_t coinPaidProgress = 0;
  engine::RoutineHandle crAdPay;
  float adTimeProgress = 0;
  bool isRewardedAdReady = false;
  bool isRewardedGet = false;
  bool isBindAdRewardStateAction = false;

  static constexpr float kAdPrepareSeconds = 1.0f;

  void Init();
  void Uninit();
  void UpdateVisual();
  void EnterCoinPay(std::int32_t coinPaid);
  void ExitCoinPay();
  void EnterAdPay();
  void ExitAdPay();
  void HandleRewardedAdState(bool inIsReady) { isRewardedAdReady = inIsReady; }
  void OnBuildFinished();
  void FinishCoinPay();
  void FinishAdPay();

  // Hands what a stay has paid to the saved garage list (memory only), so the list and the
  // coins held are always written together.
  void StoreBuildRecord() const;
  // The coins (or adverts) still to pay, never below 0.
  std::int32_t RemainCount() const;
  // Ring angles in degrees, 360 when nothing is paid, clamped to 0..360.
  float CoinRingAngle() const;
  float AdRingAngle() const;

  GarageGameManager* Manager() const { return manager_.get(); }

  void Serialize(engine::Fields& f) override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Routine CoinPay(std::int32_t total);
  engine::Routine AdPay(float prepareTime);
  void OnAdReward();
  void OnAdReply();
  void Unbind();
  void ShowModel();
  void Register();

  engine::Ref<GarageGameManager> manager_;
  bool registered_ = false;
  int adStateHandle_ = 0;
  // One flag per advert request: only its first reply counts.
  std::shared_ptr<bool> adReplied_;
};

}  // namespace Korvane
