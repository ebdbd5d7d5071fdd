/*
 * Fits items to the car by looking up each item's mount in the game's table and keeping the fitted
 * one in the slot of that index. The candidates in allItems are already present and are only
 * switched on and off, never created here. Init clears everything and refits, AddItem replaces
 * whatever holds the mount, and RemoveItem gives items up one by one. The remaining calls pass car
 * events on to the filled slots.
 */
#include "play/PlayerAssembleItemSystem.h"

#include <string>

#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(PlayerAssembleItemSystem);

void PlayerAssembleItemSystem::Serialize(engine::Fields& f) { f("allItems", allItems); }

void PlayerAssembleItemSystem::Awake() {
  for (auto& slot : currentAssembleItems) slot = nullptr;
}

int PlayerAssembleItemSystem::ItemPos(int itemID) {
  auto* root = Korvane::KorvaneGameCommercializationManager::Instance();
  return root ? root->GetAssembleItemPos(itemID) : -1;
}

void PlayerAssembleItemSystem::Init(const std::vector<int>& unlockAssembleItemIDs) {
  for (auto& item : allItems)
    if (item) item->EnableItem(false);
  for (auto& slot : currentAssembleItems) slot = nullptr;
  // Items are fitted in list order, so when two ids share a mount the later one stays.
  for (int id : unlockAssembleItemIDs) AddItem(id);
}

void PlayerAssembleItemSystem::AddItem(int itemID) {
  AssembleItemBase* model = GetConfigItem(itemID);
  if (!model) return;
  const int pos = ItemPos(static_cast<int>(model->itemID));
  // An item the table does not know (-1) is dropped silently; an index past the last slot is also
  // logged.
  if (pos < 0 || pos >= kSlotCount) {
    if (pos >= kSlotCount)
      engine::Log::Warning("PlayerAssembleItemSystem: item " + std::to_string(itemID) + " has no mount " +
                           std::to_string(pos));
    return;
  }
  auto& slot = currentAssembleItems[static_cast<size_t>(pos)];
  // The old item goes off before the new one comes on. Adding an item that is already fitted makes
  // both the same object, and the reverse order would leave it switched off.
  if (AssembleItemBase* old = slot.get()) old->EnableItem(false);
  model->EnableItem(true);
  slot = model;
}

AssembleItemBase* PlayerAssembleItemSystem::GetConfigItem(int itemID) const {
  AssembleItemBase* found = nullptr;
  // The scan does not stop at a match, so with duplicate ids the last entry wins.
  for (const auto& item : allItems)
    if (item && static_cast<int>(item->itemID) == itemID) found = item.get();
  return found;
}

AssembleItemBase* PlayerAssembleItemSystem::GetCurrentAssembleItem(int itemID) const {
  AssembleItemBase* found = nullptr;
  for (const auto& slot : currentAssembleItems)
    if (slot && static_cast<int>(slot->itemID) == itemID) found = slot.get();
  return found;
}

int PlayerAssembleItemSystem::GetCurrentAssembleCount() const {
  int n = 0;
  for (const auto& slot : currentAssembleItems)
    if (slot) ++n;
  return n;
}

AssembleItemBase* PlayerAssembleItemSystem::RemoveItem() {
  // Walks the mounts in removeOrder, not slot order: with Center and Top filled, the first call
  // returns the Center item, the second the Top item and the third null. The item is already
  // disabled and out of its slot when the caller gets it.
  for (AssemblePos pos : removeOrder) {
    auto& slot = currentAssembleItems[static_cast<size_t>(pos)];
    if (AssembleItemBase* item = slot.get()) {
      item->EnableItem(false);
      slot = nullptr;
      return item;
    }
  }
  return nullptr;
}

void PlayerAssembleItemSystem::DisableItemsFunction() {
  // The items stay in their slots and still count as fitted; only their function is stopped.
  for (AssemblePos pos : removeOrder)
    if (AssembleItemBase* item = currentAssembleItems[static_cast<size_t>(pos)].get()) item->DisableFunction();
}

void PlayerAssembleItemSystem::GetItemInstallInfo(int itemPos, engine::Vector3& offset, bool& isScale) const {
  if (itemPos < 0 || itemPos >= kSlotCount) {
    engine::Log::Warning("PlayerAssembleItemSystem: no mount " + std::to_string(itemPos));
    offset = {};
    isScale = false;
    return;
  }
  offset = installOffset[static_cast<size_t>(itemPos)];
  const auto pos = static_cast<AssemblePos>(itemPos);
  isScale = pos == AssemblePos::TwoSide || pos == AssemblePos::Center;
}

void PlayerAssembleItemSystem::DoLaunch() {
  for (auto& slot : currentAssembleItems)
    if (slot) slot->DoLaunch();
}

void PlayerAssembleItemSystem::DoActivatePlayer() {
  for (auto& slot : currentAssembleItems)
    if (slot) slot->DoActivatePlayer();
}

void PlayerAssembleItemSystem::EnablePlayerOnGround(bool isGrounded) {
  for (auto& slot : currentAssembleItems)
    if (slot) slot->EnablePlayerOnGround(isGrounded);
}

void PlayerAssembleItemSystem::EnableNosAccelerate(bool enable) {
  for (auto& slot : currentAssembleItems)
    if (slot) slot->EnableNosAccelerate(enable);
}

void PlayerAssembleItemSystem::UpdateCurrentAssembleItemsVisual(bool isDamageProtectionCD, float transparency) {
  for (auto& slot : currentAssembleItems)
    if (slot) slot->DoUpdateVisual(isDamageProtectionCD, transparency);
}
