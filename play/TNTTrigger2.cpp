/*
 * Reads the range box from the scene and accepts only objects carrying TNTTrigger2 as neighbours.
 */
#include "play/TNTTrigger2.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

ENGINE_COMPONENT(TNTTrigger2);

void TNTTrigger2::Serialize(engine::Fields& f) {
  // The base fields must go through too, or Visual and ExplodeEffect would be left out.
  TNTTriggerBase::Serialize(f);
  f("triggerRange", triggerRange);
}

engine::Vector3 TNTTrigger2::BoxOrigin() const {
  const engine::BoxCollider* box = triggerRange.get();
  return box ? box->transform().position() : transform().position();
}

bool TNTTrigger2::IsSameKind(const engine::GameObject& other) const {
  return other.GetComponent<TNTTrigger2>() != nullptr;
}
