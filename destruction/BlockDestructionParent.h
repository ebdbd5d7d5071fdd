#pragma once
// One body part of a giant: its grid of blocks, the connectivity check after every broken
// block, and the part's own fall or carriage under another part.

#include <unordered_map>
#include <vector>

#include "core/kit/MulticastAction.h"
#include "destruction/BlockDestructionBase.h"
#include "destruction/BlockGrid.h"
#include "engine/math/Vector3.h"

namespace Quillmoor::Brakka {

class BlockDestructionChild;

class BlockDestructionParent : public BlockDestructionBase {
 public:
  bool Disintergrate = false;
  // The grid in x-major order: cell (x, y, z) is element (x * Y + y) * Z + z; empty cells null.
  std::vector<engine::Ref<BlockDestructionChild>> SerializedArray;
  engine::Vector3Int ArraySizes;
  Korvane::MulticastAction<> OnBreak;
  Korvane::MulticastAction<BlockDestructionParent&> OnBreakNotify;

  // Set by the first check that finds a cut through the part; never cleared.
  bool HasFullSeperation() const { return grid_.HasFullSeperation(); }
  bool HasGrid() const { return hasGrid_; }
  // The part's grid, for checks and measurements that look at the connectivity search itself.
  const BlockGrid& Grid() const { return grid_; }
  // The block of a cell (a fallen block stays until a check clears its cell); null when empty.
  BlockDestructionChild* ChildBlockAt(engine::Vector3Int cell) const;

  void OnStart() override;
  void RestoreArray();
  int LoadActionintoChildren();
  void FlattenArray();
  void CheckForBreak(BlockDestructionChild& child);
  engine::GameObject* RequestObject(bool all) override;
  void NotifyDestruction() override;
  void InitiateBreak(engine::Transform* parent) override;
  int GetBlockCount() override;
  void GetUndestroyedChildBlockCount(int& removeCount, int& weaknessCount) const;

  // Authoring: a ManualArrayLoader on this object (added when missing) connected to the part.
  bool AttachLoader();
  // Authoring: an AutoChildrenLoader on this object, added when missing.
  bool AttachAutoLoader();
  // Logs the grid one cell per line; nothing when the part was never given its grid.
  void PrintArrayToConsole() const;

  // A block of this grid started to fall.
  void OnChildFell(BlockDestructionChild& child);

  void Serialize(engine::Fields& f) override;

 private:
  void DisintegrateBlocks();
  int IndexOf(const BlockDestructionChild& child) const;

  BlockGrid grid_;
  bool hasGrid_ = false;
  bool restored_ = false;  // RestoreArray ran, so the part has a grid (possibly of no cells)
  std::vector<engine::Ref<BlockDestructionChild>> blocks_;  // grid block number -> block
  std::unordered_map<const BlockDestructionChild*, int> blockIndex_;
};

}  // namespace Quillmoor::Brakka
