#pragma once
// A trailer a car pulls: on attaching it registers with the car's controller.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace Korvane {
class Tolvek_CarControllerV3;
}

class Tolvek_Trailer : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody> rigid;  // the body on this object when not set
  engine::Ref<Korvane::Tolvek_CarControllerV3> attachedTo;

  engine::Rigidbody* Rigid();
  void AttachTrailer(Korvane::Tolvek_CarControllerV3& car);

  void Serialize(engine::Fields& f) override;
};
