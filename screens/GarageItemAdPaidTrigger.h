#pragma once
// The advert pad of a garage item: standing on it for a second asks for a rewarded advert
// that builds the item; its ring empties over that second.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {
class Renderer;
}

namespace Korvane {

class GarageItem;

class GarageItemAdPaidTrigger : public engine::Component {
 public:
  static constexpr const char* progressShaderID = "_Angle";

  engine::Ref<engine::Renderer> progressFrame;
  engine::Ref<GarageItem> parentItem;

  void UpdateVisual(float prepareTimeProgress);

  void Serialize(engine::Fields& f) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::MaterialPtr progressFrameMaterial;
};

}  // namespace Korvane
