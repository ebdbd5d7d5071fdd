/*
 * Passes edits from the Connection, Parent and Child fields to the host's registry and refreshes a
 * readable copy after each. FindConnection must succeed, or Connection be set by hand, before the
 * other methods have an effect; without a host they do nothing.
 */
#include "destruction/ManualHostLoader.h"

#include "destruction/BlockDestructionBase.h"
#include "destruction/BlockDestructionHost.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace Quillmoor::Brakka {

ENGINE_COMPONENT(ManualHostLoader);

void ManualHostLoader::Serialize(engine::Fields& f) {
  f("Connection", Connection);
  f("Parent", Parent);
  f("Child", Child);
}

bool ManualHostLoader::FindConnection() {
  auto* host = GetComponent<BlockDestructionHost>();
  if (!host) return false;
  Connection = host;
  PrintFoundBranches();
  return true;
}

void ManualHostLoader::AddToBranch() {
  BlockDestructionHost* host = Connection.get();
  BlockDestructionBase* parent = Parent.get();
  if (!host || !parent) return;
  if (BlockDestructionBase* child = Child.get()) {
    host->AddChildBranch(parent, child);
    // The child gets its host here; the parent gets it below, for both branches.
    child->HostContainer = host;
  } else {
    host->AddParent(parent);
  }
  parent->HostContainer = host;
  PrintFoundBranches();
}

void ManualHostLoader::RemoveFromBranch() {
  BlockDestructionHost* host = Connection.get();
  BlockDestructionBase* parent = Parent.get();
  if (!host || !parent) return;
  BlockDestructionBase* child = Child.get();
  // A Child equal to Parent counts as no child, so the parent itself is unregistered and the Child
  // field emptied.
  if (child && child != parent) {
    host->RemoveChildBranch(parent, child);
  } else {
    Child = nullptr;
    host->RemoveParent(parent);
  }
  PrintFoundBranches();
}

void ManualHostLoader::PrintFoundBranches() {
  BlockDestructionHost* host = Connection.get();
  if (!host) return;
  FoundBranches = host->PrintStoreToString(false);
  // FoundReferences is assigned from the registry for display; the edits above go through the
  // host, not this list.
  FoundReferences = host->Parents;
}

void ManualHostLoader::PrintFoundToConsole() {
  if (BlockDestructionHost* host = Connection.get()) host->PrintStoreToString(true);
}

}  // namespace Quillmoor::Brakka
