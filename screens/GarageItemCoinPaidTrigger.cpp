/*
 * Starts a coin payment on the parent item when the walker steps on the pad and ends it when the
 * walker leaves. The label and the ring are read back from the item on each redraw, so the pad
 * holds no count that could drift from it.
 */
#include "screens/GarageItemCoinPaidTrigger.h"

#include <algorithm>
#include <string>

#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/ui/WorldText.h"
#include "screens/GarageItem.h"
#include "screens/SimpleCharacterController.h"

namespace Korvane {

ENGINE_COMPONENT(GarageItemCoinPaidTrigger);

// parentItem is not loaded here, so it has to be assigned in code; until then redraws and contacts
// do nothing.
void GarageItemCoinPaidTrigger::Serialize(engine::Fields& f) {
  f("textCountNeedPaid", textCountNeedPaid);
  f("progressFrame", progressFrame);
}

void GarageItemCoinPaidTrigger::UpdateVisual() {
  GarageItem* item = parentItem.get();
  if (!item) return;
  if (engine::WorldText* label = textCountNeedPaid.get()) label->set_text(std::to_string(item->RemainCount()));
  if (!progressFrameMaterial)
    if (engine::Renderer* ring = progressFrame.get()) progressFrameMaterial = ring->material();
  if (progressFrameMaterial) progressFrameMaterial->SetFloat(progressShaderID, item->CoinRingAngle());
}

void GarageItemCoinPaidTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().GetComponentInParent<SimpleCharacterController>()) return;
  GarageItem* item = parentItem.get();
  KorvaneGameCommercializationManager* services = KorvaneGameCommercializationManager::Instance();
  if (!item || !services || !services->GameDataSerializationMgr) return;
  const std::int32_t held = services->GameDataSerializationMgr->NumEarnedCoins();
  // The offer is capped by both sides: with 30 left to pay and 12 held it is 12.
  item->EnterCoinPay(std::min(item->RemainCount(), held));
}

void GarageItemCoinPaidTrigger::OnTriggerExit(engine::Collider& other) {
  if (!other.gameObject().GetComponentInParent<SimpleCharacterController>()) return;
  if (GarageItem* item = parentItem.get()) item->ExitCoinPay();
}

}  // namespace Korvane
