#pragma once
// The authoring tools' working grid of a body part: block references per cell, x-major, and
// its printout.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Quillmoor::Brakka {

class BlockDestructionChild;
class BlockDestructionParent;

struct BlockRefGrid {
  engine::Vector3Int sizes;  // (0, 0, 0): no cells
  // Cell (x, y, z) is element (x * Y + y) * Z + z; empty cells are null.
  std::vector<engine::Ref<BlockDestructionChild>> cells;

  BlockRefGrid() = default;
  explicit BlockRefGrid(engine::Vector3Int s);

  int CellCount() const { return static_cast<int>(cells.size()); }
  bool Inside(engine::Vector3Int p) const;
  int Index(engine::Vector3Int p) const { return (p.x * sizes.y + p.y) * sizes.z + p.z; }
  engine::Vector3Int PositionOf(int index) const;
  BlockDestructionChild* At(engine::Vector3Int p) const;
  void Set(engine::Vector3Int p, BlockDestructionChild* block);
  int OccupiedCount() const;
  // Cells holding this block, in x, y, z order.
  std::vector<engine::Vector3Int> CellsOf(const BlockDestructionChild* block) const;

  // The grid a part holds now (cells its checks cleared are empty); no cells without a grid.
  static BlockRefGrid FromPart(const BlockDestructionParent& part);
};

// One line per cell in x, y, z order: "Pos: X: 0 Y: 1 Z: 2 >> " and "*NULL*" or the block's
// object name, with "{Large} " before it when the block fills more than one cell.
std::vector<std::string> PrintGrid(const BlockRefGrid& grid);

// Component k (0 = x, 1 = y, 2 = z) of an integer vector.
int Axis(engine::Vector3Int v, int k);
void SetAxis(engine::Vector3Int& v, int k, int value);

}  // namespace Quillmoor::Brakka
