#pragma once
// Authoring: edits a body part's block grid cell by cell, shrinks it to its blocks, checks
// that its blocks hang together and saves it into the part's flat form.

#include <string>
#include <vector>

#include "destruction/BlockRefGrid.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quillmoor::Brakka {

class BlockDestructionChild;
class BlockDestructionParent;

class ManualArrayLoader : public engine::Component {
 public:
  engine::Ref<BlockDestructionParent> Connection;
  BlockRefGrid tempContainer;  // the working grid
  engine::Ref<BlockDestructionChild> ToConnect;
  int PositionX = 0;
  int PositionY = 0;
  int PositionZ = 0;
  std::vector<std::string> NotesList;  // one printable line per cell of the working grid
  std::vector<engine::Ref<BlockDestructionChild>> ReferenceList;

  // Takes the part on this object and its saved grid; false without a part.
  bool FindConnection();
  void ClearContainer();
  // Puts ToConnect at the position. Next to one of its cells (sharing a face) it grows into a
  // large block; anywhere else it moves there.
  void AddToArray();
  void RemoveFromArray();
  // Saves the working grid into the part when its blocks are connected; false when refused.
  bool SaveContainer();
  bool CheckArrayValid();
  // Crops the working grid to the box of its blocks.
  void ArrayShrinker();
  void PrintArrayToInspector();
  void PrintListToConsole();

  engine::Vector3Int Position() const { return {PositionX, PositionY, PositionZ}; }
  void SetPosition(engine::Vector3Int p);

  void Serialize(engine::Fields& f) override;
};

}  // namespace Quillmoor::Brakka
