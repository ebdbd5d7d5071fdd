#pragma once
// Authoring: the front end for editing a giant's registry and branch tree on its host.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quillmoor::Brakka {

class BlockDestructionBase;
class BlockDestructionHost;

class ManualHostLoader : public engine::Component {
 public:
  engine::Ref<BlockDestructionHost> Connection;
  engine::Ref<BlockDestructionBase> Parent;
  engine::Ref<BlockDestructionBase> Child;
  std::vector<std::string> FoundBranches;  // the printable branch list
  std::vector<engine::Ref<BlockDestructionBase>> FoundReferences;  // a copy of the registry

  bool FindConnection();
  // Registers Parent (with Child: hangs Child from it) and points both at the host.
  void AddToBranch();
  // Unhooks Child from Parent, or, without a Child, unregisters Parent.
  void RemoveFromBranch();
  void PrintFoundBranches();
  void PrintFoundToConsole();

  void Serialize(engine::Fields& f) override;
};

}  // namespace Quillmoor::Brakka
