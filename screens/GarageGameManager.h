#pragma once
// The garage mode's manager: registers itself with the in-level flow and shows or hides the
// garage root. (Its items and pay pads come with the garage mode.)

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Korvane {

class GarageGameManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> garageRoot;

  void Init();
  void Uninit();

  void Serialize(engine::Fields& f) override;
  void Awake() override;
};

}  // namespace Korvane
