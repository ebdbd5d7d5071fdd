#pragma once
// The tank's shell and the plane's bomb: a body that the firing vehicle moves along its line.
// What it does on contact is up to the other components of its template.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class Rigidbody;
}

class TankShell : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody> ShellRigid;  // taken from the shell's own object when unset

  engine::Rigidbody* Body() const;

  void Serialize(engine::Fields& f) override;
};

// Makes a shell from `shellTemplate` under the level's misc root at `from`, looking along
// `direction`, and moves its body kinematically `distance` along it over `seconds`, then
// destroys it. Null (and no tween) when the template gives nothing.
engine::GameObject* FireTankShell(const engine::Template& shellTemplate, engine::Vector3 from,
                                  engine::Vector3 direction, float distance, float seconds,
                                  engine::Tween* move);
