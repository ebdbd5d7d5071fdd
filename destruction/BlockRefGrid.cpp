/*
 * Stores a part's blocks as one flat array of references, with Index and PositionOf converting
 * between cells and elements in opposite directions. FromPart copies a part's current blocks into
 * such a grid, and PrintGrid and CellsOf walk the array in element order. Positions outside the
 * grid read as null in At and are ignored by Set, so callers need no bounds check of their own.
 */
#include "destruction/BlockRefGrid.h"

#include <unordered_map>

#include "destruction/BlockDestructionChild.h"
#include "destruction/BlockDestructionParent.h"

namespace Quillmoor::Brakka {

BlockRefGrid::BlockRefGrid(engine::Vector3Int s) : sizes(s) {
  // One non-positive side empties the whole grid, so sizes and cells agree that there is nothing
  // to index.
  if (s.x <= 0 || s.y <= 0 || s.z <= 0) {
    sizes = {};
    return;
  }
  // The cast comes first so that the whole product is computed in std::size_t rather than int.
  cells.assign(static_cast<std::size_t>(s.x) * s.y * s.z, nullptr);
}

bool BlockRefGrid::Inside(engine::Vector3Int p) const {
  return p.x >= 0 && p.y >= 0 && p.z >= 0 && p.x < sizes.x && p.y < sizes.y && p.z < sizes.z;
}

// Undoes Index: with sizes (2, 3, 4), index 17 gives z = 17 % 4 = 1, y = 4 % 3 = 1, x = 17 / 12 =
// 1. The sizes must be non-zero, which loops bounded by CellCount ensure.
engine::Vector3Int BlockRefGrid::PositionOf(int index) const {
  const int z = index % sizes.z;
  const int y = (index / sizes.z) % sizes.y;
  return {index / (sizes.y * sizes.z), y, z};
}

BlockDestructionChild* BlockRefGrid::At(engine::Vector3Int p) const {
  return Inside(p) ? cells[static_cast<std::size_t>(Index(p))].get() : nullptr;
}

void BlockRefGrid::Set(engine::Vector3Int p, BlockDestructionChild* block) {
  if (Inside(p)) cells[static_cast<std::size_t>(Index(p))] = block;
}

int BlockRefGrid::OccupiedCount() const {
  int n = 0;
  for (const auto& c : cells) n += c ? 1 : 0;
  return n;
}

std::vector<engine::Vector3Int> BlockRefGrid::CellsOf(const BlockDestructionChild* block) const {
  std::vector<engine::Vector3Int> out;
  if (!block) return out;
  for (int i = 0; i < CellCount(); ++i)
    if (cells[static_cast<std::size_t>(i)].get() == block) out.push_back(PositionOf(i));
  return out;
}

BlockRefGrid BlockRefGrid::FromPart(const BlockDestructionParent& part) {
  if (!part.HasGrid()) return {};
  BlockRefGrid grid(part.Grid().ArraySizes());
  for (int i = 0; i < grid.CellCount(); ++i)
    grid.cells[static_cast<std::size_t>(i)] = part.ChildBlockAt(grid.PositionOf(i));
  return grid;
}

std::vector<std::string> PrintGrid(const BlockRefGrid& grid) {
  // Counted over the whole grid beforehand, so even a large block's first cell gets its mark.
  std::unordered_map<const BlockDestructionChild*, int> cellsPerBlock;
  for (const auto& c : grid.cells)
    if (c) ++cellsPerBlock[c.get()];
  std::vector<std::string> lines;
  lines.reserve(grid.cells.size());
  for (int i = 0; i < grid.CellCount(); ++i) {
    const engine::Vector3Int p = grid.PositionOf(i);
    std::string line = "Pos: X: " + std::to_string(p.x) + " Y: " + std::to_string(p.y) + " Z: " + std::to_string(p.z) +
                       " >> ";
    const BlockDestructionChild* block = grid.cells[static_cast<std::size_t>(i)].get();
    if (!block)
      line += "*NULL*";
    else
      line += (cellsPerBlock[block] > 1 ? "{Large} " : "") + block->gameObject().name();
    lines.push_back(std::move(line));
  }
  return lines;
}

int Axis(engine::Vector3Int v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }

void SetAxis(engine::Vector3Int& v, int k, int value) {
  (k == 0 ? v.x : (k == 1 ? v.y : v.z)) = value;
}

}  // namespace Quillmoor::Brakka
