#include "play/ProjectLayers.h"

#include "engine/physics/Physics.h"

namespace ProjectLayers {

void Apply() {
  struct Entry {
    int layer;
    const char* name;
  };
  static constexpr Entry kLayers[] = {
      {Giant, "Giant"},        {ReceiveEnemyAttack, "ReceiveEnemyAttack"},
      {VehicleBodyDied, "VehicleBodyDied"}, {Road, "Road"},
      {GiantBreak, "GiantBreak"}, {ItemInteractive, "ItemInteractive"},
      {ObstacleBrick, "ObstacleBrick"},
  };
  for (const Entry& e : kLayers)
    if (engine::LayerMask::LayerToName(e.layer) != e.name) engine::LayerMask::SetLayerName(e.layer, e.name);
}

}  // namespace ProjectLayers
