/*
 * Turns the walker's contacts with the pad into the start and end of an advert stay on the parent
 * item, and draws the ring from the progress it is handed. It keeps no progress or timer of its
 * own.
 */
#include "screens/GarageItemAdPaidTrigger.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "screens/GarageItem.h"
#include "screens/SimpleCharacterController.h"

namespace Korvane {

ENGINE_COMPONENT(GarageItemAdPaidTrigger);

void GarageItemAdPaidTrigger::Serialize(engine::Fields& f) { f("progressFrame", progressFrame); }

void GarageItemAdPaidTrigger::UpdateVisual(float prepareTimeProgress) {
  if (!progressFrameMaterial)
    if (engine::Renderer* ring = progressFrame.get()) progressFrameMaterial = ring->material();
  // A progress of 0.25 leaves (1 - 0.25) * 360 = 270 degrees, and the clamp holds the ring at 0
  // once the progress passes 1.
  if (progressFrameMaterial)
    progressFrameMaterial->SetFloat(progressShaderID, std::clamp((1.0f - prepareTimeProgress) * 360.0f, 0.0f, 360.0f));
}

void GarageItemAdPaidTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().GetComponentInParent<SimpleCharacterController>()) return;
  if (GarageItem* item = parentItem.get()) item->EnterAdPay();
}

void GarageItemAdPaidTrigger::OnTriggerExit(engine::Collider& other) {
  if (!other.gameObject().GetComponentInParent<SimpleCharacterController>()) return;
  if (GarageItem* item = parentItem.get()) item->ExitAdPay();
}

}  // namespace Korvane
