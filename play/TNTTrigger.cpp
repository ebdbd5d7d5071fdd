/*
 * Registers the crate and limits its neighbours to objects carrying TNTTrigger.
 */
#include "play/TNTTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

ENGINE_COMPONENT(TNTTrigger);

bool TNTTrigger::IsSameKind(const engine::GameObject& other) const { return other.GetComponent<TNTTrigger>() != nullptr; }
