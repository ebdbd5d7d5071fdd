/*
 * Turns a car's entry into a zone into a call on Superman: both triggers share SwitchLasers and
 * differ only in the state they pass. Leaving a zone does nothing, so the last zone entered
 * decides.
 */
#include "destruction/AreaTriggers.h"

#include "destruction/LevelServices.h"
#include "destruction/Superman.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(DangerAreaTrigger);
ENGINE_COMPONENT(SafeAreaTrigger);
ENGINE_COMPONENT(DamageAreaTrigger);

namespace {

// Only cars switch the lasers; every other collider passes through unnoticed.
void SwitchLasers(const engine::Component& area, const engine::Ref<Superman>& superman, engine::Collider& other,
                  bool on) {
  // Tested before the reference, so that other colliders do not log the warning below about an
  // unset superman.
  if (!Quillmoor::Brakka::LevelServices::Current().IsCar(other.gameObject())) return;
  if (Superman* s = superman.get())
    s->EnableBattleState(on);
  else
    engine::Log::Warning(area.TypeName() + " \"" + area.name() + "\": no superman set; the lasers stay as they are");
}

}  // namespace

void DangerAreaTrigger::Serialize(engine::Fields& f) { f("superman", superman); }
void DangerAreaTrigger::OnTriggerEnter(engine::Collider& other) { SwitchLasers(*this, superman, other, true); }

void SafeAreaTrigger::Serialize(engine::Fields& f) { f("superman", superman); }
void SafeAreaTrigger::OnTriggerEnter(engine::Collider& other) { SwitchLasers(*this, superman, other, false); }
