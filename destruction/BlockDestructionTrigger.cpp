/*
 * Breaks the referenced part by notifying it before starting its break with a null parent, then
 * deactivates the trigger's own object, even when the reference is empty.
 */
#include "destruction/BlockDestructionTrigger.h"

#include "destruction/BlockDestructionParent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

ENGINE_COMPONENT(BlockDestructionTrigger);

void BlockDestructionTrigger::Serialize(engine::Fields& f) { f("destructionParent", destructionParent); }

void BlockDestructionTrigger::Break() {
  if (Quillmoor::Brakka::BlockDestructionParent* part = destructionParent.get()) {
    part->NotifyDestruction();
    part->InitiateBreak(nullptr);
  }
  gameObject().SetActive(false);
}
