#pragma once
// The coin pad of a garage item: the walker standing on it pays coins towards the item; its
// label shows what is left and its ring empties as the item is paid.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {
class Renderer;
class WorldText;
}  // namespace engine

namespace Korvane {

class GarageItem;

class GarageItemCoinPaidTrigger : public engine::Component {
 public:
  static constexpr const char* progressShaderID = "_Angle";

  engine::Ref<engine::WorldText> textCountNeedPaid;
  // The ring's renderer; its own material copy is taken on first use.
  engine::Ref<engine::Renderer> progressFrame;
  engine::Ref<GarageItem> parentItem;

  void UpdateVisual();

  void Serialize(engine::Fields& f) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::MaterialPtr progressFrameMaterial;
};

}  // namespace Korvane
