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
  // A broken block starts to fall wedged between its standing neighbours; it passes through
  // them instead of staying stuck in the giant. Broken blocks also pass through one another:
  // a collapse of thousands would otherwise be one touching pile (a box-box test and solver
  // rows for every neighbour, one island that never sleeps), and no play depends on debris
  // resting on debris. They still land on the road and the ground and hit the cars.
  engine::Physics::IgnoreLayerCollision(Giant, GiantBreak);
  engine::Physics::IgnoreLayerCollision(GiantBreak, GiantBreak);
}

}  // namespace ProjectLayers
