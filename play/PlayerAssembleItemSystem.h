#pragma once
// The car's add-on item slots: at most one fitted item on each of five mounts, removed one per
// hit in a fixed order, and the car's events passed on to the fitted items.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "play/AssembleItemBase.h"

class PlayerAssembleItemSystem : public engine::Component {
 public:
  static constexpr int kSlotCount = 5;
  static constexpr std::array<AssemblePos, kSlotCount> removeOrder{
      AssemblePos::Center, AssemblePos::Back, AssemblePos::Front, AssemblePos::TwoSide, AssemblePos::Top};
  static constexpr std::array<engine::Vector3, kSlotCount> installOffset{
      engine::Vector3{0, 0, 2}, engine::Vector3{0, 0, -2}, engine::Vector3{2, 2, 2}, engine::Vector3{0, 2, 0},
      engine::Vector3{2, 2, 2}};

  std::vector<engine::Ref<AssembleItemBase>> allItems;
  std::array<engine::Ref<AssembleItemBase>, kSlotCount> currentAssembleItems;

  void Init(const std::vector<int>& unlockAssembleItemIDs);
  void AddItem(int itemID);
  AssembleItemBase* GetConfigItem(int itemID) const;
  AssembleItemBase* GetCurrentAssembleItem(int itemID) const;
  int GetCurrentAssembleCount() const;
  AssembleItemBase* RemoveItem();
  void DisableItemsFunction();
  // A position outside 0..4 answers the zero offset and no scaling.
  void GetItemInstallInfo(int itemPos, engine::Vector3& offset, bool& isScale) const;

  void DoLaunch();
  void DoActivatePlayer();
  void EnablePlayerOnGround(bool isGrounded);
  void EnableNosAccelerate(bool enable);
  void UpdateCurrentAssembleItemsVisual(bool isDamageProtectionCD, float transparency);

  // The table's mounting position of an item, -1 when unknown.
  static int ItemPos(int itemID);

  void Serialize(engine::Fields& f) override;
  void Awake() override;
};
