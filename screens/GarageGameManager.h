#pragma once
// The garage mode's manager: opens the items the table's rules allow, sets every item up when
// the garage starts, and stores what was paid when it ends.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ResourceRef.h"

namespace engine {
class GameObject;
}

namespace Korvane {

class GarageItem;

class GarageGameManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Root;
  engine::ResourceRef BuildFinishedParticle;
  std::vector<engine::Ref<GarageItem>> GarageItems;

  // How the garage asks for a rewarded advert (giant or car item, the shown level, the
  // reward, the reply); unset, through the advert facade. Tests put a stand-in here.
  using RewardedAdRequest =
      std::function<void(bool isItemGiant, int level, std::function<void()> onReward, std::function<void()> onReply)>;
  RewardedAdRequest requestRewardedAd;

  void Init();
  void Uninit();
  void UpdateGarageItem(std::int32_t ID);
  bool isOpen() const { return open_; }

  // Items add themselves when they first become active.
  void AddGarageItem(GarageItem& item);
  // Every building item's paid count to the saved list, then the list and the lifetime record
  // (which holds the coins) to their files.
  void SaveGarage();
  void RequestRewardedAd(bool isItemGiant, int level, std::function<void()> onReward,
                         std::function<void()> onReply);
  bool IsRewardedAdValid() const;
  // The shared toast of a press that needs an advert while none is ready.
  void ShowNoAdvertToast();

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  bool open_ = false;
};

}  // namespace Korvane
