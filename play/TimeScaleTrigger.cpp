/*
 * Sets the global time scale when a player's collider enters and puts it back to 1 when one
 * leaves, whatever the scale was before. A collider counts when its own object carries
 * PlayerLogic.
 */
#include "play/TimeScaleTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "play/PlayerLogic.h"

ENGINE_COMPONENT(TimeScaleTrigger);

void TimeScaleTrigger::Serialize(engine::Fields& f) { f("TimeScale", TimeScale); }

void TimeScaleTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().GetComponent<PlayerLogic>()) engine::Time::set_timeScale(TimeScale);
}

void TimeScaleTrigger::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().GetComponent<PlayerLogic>()) engine::Time::set_timeScale(1);
}
