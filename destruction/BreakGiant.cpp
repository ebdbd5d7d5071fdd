/*
 * Gathers the giant's blocks on waking, then breaks them all and calls WinLevel when a block
 * enters the trigger. The play logic's giant slot must be filled before Awake; otherwise the list
 * stays empty, though the trigger still calls WinLevel.
 */
#include "destruction/BreakGiant.h"

#include "destruction/BlockDestructionChild.h"
#include "destruction/BlockDestructionHost.h"
#include "destruction/LevelServices.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

ENGINE_COMPONENT(BreakGiant);

using Quillmoor::Brakka::BlockDestructionChild;

void BreakGiant::Awake() {
  Quillmoor::Brakka::BlockDestructionHost* giant = Quillmoor::Brakka::LevelServices::Current().Giant();
  if (!giant) {
    engine::Log::Warning("BreakGiant \"" + name() + "\": no giant in the play logic; it breaks nothing");
    return;
  }
  for (BlockDestructionChild* block : giant->gameObject().GetComponentsInChildren<BlockDestructionChild>())
    allBlockChild.emplace_back(block);
}

void BreakGiant::OnTriggerEnter(engine::Collider& other) {
  if (triggered || !other.gameObject().GetComponent<BlockDestructionChild>()) return;
  // Set before any block breaks, so a trigger entry raised during the loop cannot start a second
  // run.
  triggered = true;
  for (const auto& ref : allBlockChild)
    if (BlockDestructionChild* block = ref.get()) block->InitiateBreak(nullptr);
  Quillmoor::Brakka::LevelServices::Current().WinLevel();
}
