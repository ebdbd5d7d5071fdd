/*
 * Edits a working copy of a part's block grid and writes it back only after a connectivity check.
 * FindConnection fills tempContainer from the part on the same object; AddToArray and
 * RemoveFromArray then change the cell at PositionX, PositionY and PositionZ, using the block in
 * ToConnect. SaveContainer crops and checks the copy before the part is touched, so a refused save
 * leaves the part as it was. NotesList and ReferenceList mirror the working grid and are refreshed
 * by PrintArrayToInspector; ArrayShrinker called alone does not refresh them.
 */
#include "destruction/ManualArrayLoader.h"

#include <algorithm>

#include "destruction/BlockDestructionChild.h"
#include "destruction/BlockDestructionParent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Quillmoor::Brakka {

ENGINE_COMPONENT(ManualArrayLoader);

using engine::Vector3Int;

namespace {

constexpr const char* kNegativePosition =
    "Position values corresponds to Array positions, as such they cant be negative.";

// True when the cells differ by one step along one axis: (1,2,0) and (1,3,0) sum to 1. A diagonal
// pair such as (0,0,0) and (1,1,0) sums to 2, and a cell against itself to 0, so both fail.
bool FaceNeighbours(Vector3Int a, Vector3Int b) {
  return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) == 1;
}

}  // namespace

void ManualArrayLoader::Serialize(engine::Fields& f) {
  f("Connection", Connection);
  f("ToConnect", ToConnect);
  f("PositionX", PositionX);
  f("PositionY", PositionY);
  f("PositionZ", PositionZ);
}

void ManualArrayLoader::SetPosition(Vector3Int p) {
  PositionX = p.x;
  PositionY = p.y;
  PositionZ = p.z;
}

bool ManualArrayLoader::FindConnection() {
  auto* part = GetComponent<BlockDestructionParent>();
  if (!part) return false;
  Connection = part;
  // The part's grid is restored first because the working copy is read from it on the next line.
  part->RestoreArray();
  tempContainer = BlockRefGrid::FromPart(*part);
  PrintArrayToInspector();
  return true;
}

void ManualArrayLoader::ClearContainer() {
  // Connection and ToConnect are kept. An empty grid passes CheckArrayValid, so a save straight
  // after this writes an empty grid into the part.
  tempContainer = BlockRefGrid();
  SetPosition({});
  PrintArrayToInspector();
}

void ManualArrayLoader::AddToArray() {
  const Vector3Int pos = Position();
  if (pos.x < 0 || pos.y < 0 || pos.z < 0) {
    engine::Log::Error(kNegativePosition);
    return;
  }
  BlockDestructionChild* block = ToConnect.get();
  if (!block) {
    engine::Log::Error("ManualArrayLoader \"" + name() + "\": no block to add (ToConnect is empty)");
    return;
  }
  // A large block only grows across a shared face, so it stays one piece.
  const std::vector<Vector3Int> own = tempContainer.CellsOf(block);
  // A block not yet in the grid has no cells, so this is false and the clearing loop below does
  // nothing. A one-cell block added again at its own cell is cleared here and set again further
  // down, which changes nothing.
  const bool neighbours = std::any_of(own.begin(), own.end(), [&](Vector3Int c) { return FaceNeighbours(c, pos); });
  if (!neighbours)
    for (Vector3Int c : own) tempContainer.Set(c, nullptr);

  // The grid grows at its high end and never shrinks here: sizes (2,2,1) with position (3,0,0)
  // become (4,2,1).
  BlockRefGrid grown({std::max(tempContainer.sizes.x, pos.x + 1), std::max(tempContainer.sizes.y, pos.y + 1),
                      std::max(tempContainer.sizes.z, pos.z + 1)});
  // Blocks are carried over by position, not by index, since the same index can mean another cell
  // once the sizes differ.
  for (int i = 0; i < tempContainer.CellCount(); ++i) {
    const Vector3Int p = tempContainer.PositionOf(i);
    grown.Set(p, tempContainer.cells[static_cast<std::size_t>(i)].get());
  }
  // Another block in the cell is replaced with a warning, not refused; it loses this cell but
  // keeps its others.
  if (BlockDestructionChild* occupant = grown.At(pos); occupant && occupant != block)
    engine::Log::Warning("ManualArrayLoader \"" + name() + "\": " + block->gameObject().name() + " replaces " +
                         occupant->gameObject().name() + " at Pos: X: " + std::to_string(pos.x) +
                         " Y: " + std::to_string(pos.y) + " Z: " + std::to_string(pos.z));
  grown.Set(pos, block);
  tempContainer = std::move(grown);
  PrintArrayToInspector();
}

void ManualArrayLoader::RemoveFromArray() {
  const Vector3Int pos = Position();
  if (pos.x < 0 || pos.y < 0 || pos.z < 0) {
    engine::Log::Error(kNegativePosition);
    return;
  }
  if (!tempContainer.Inside(pos)) {
    engine::Log::Error("Position values fall outside the Array.");
    return;
  }
  BlockDestructionChild* occupant = tempContainer.At(pos);
  BlockDestructionChild* block = ToConnect.get();
  // A cell is emptied only if it holds the very block in ToConnect, so a mistyped position cannot
  // remove a different one. The grid keeps its sizes until the next shrink.
  if (occupant && occupant == block) {
    tempContainer.Set(pos, nullptr);
  } else {
    engine::Log::Warning((block ? block->gameObject().name() : std::string("(no block)")) +
                         ": Was not found at this position.");
  }
  PrintArrayToInspector();
}

void ManualArrayLoader::ArrayShrinker() {
  const BlockRefGrid& g = tempContainer;
  // The bounds start inverted, so the first block found sets both corners, and hi.x stays at -1
  // when there is none.
  Vector3Int lo{g.sizes.x, g.sizes.y, g.sizes.z}, hi{-1, -1, -1};
  for (int i = 0; i < g.CellCount(); ++i) {
    if (!g.cells[static_cast<std::size_t>(i)]) continue;
    const Vector3Int p = g.PositionOf(i);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  if (hi.x < 0) return;  // no blocks: the grid stays as it is
  // Both corners are inclusive, hence the added one: blocks spanning (1,0,2) to (3,0,2) give size
  // (3,1,1).
  const Vector3Int size = hi - lo + Vector3Int{1, 1, 1};
  // Cropped whenever the blocks' box is smaller, so slice 0 always holds a block.
  if (size == g.sizes) return;
  BlockRefGrid cropped(size);
  for (int i = 0; i < cropped.CellCount(); ++i) {
    const Vector3Int p = cropped.PositionOf(i);
    // Adding lo leads back to the old cell; in that example the new (0,0,0) reads the old (1,0,2).
    cropped.cells[static_cast<std::size_t>(i)] = g.At(p + lo);
  }
  tempContainer = std::move(cropped);
}

bool ManualArrayLoader::CheckArrayValid() {
  // The check itself may crop the grid, which shifts the blocks towards the origin; a position
  // noted before it can then name another cell.
  ArrayShrinker();
  PrintArrayToInspector();
  const BlockRefGrid& g = tempContainer;
  const int occupied = g.OccupiedCount();
  // Returning for a grid without blocks also guarantees that the seed search below finds one
  // before the end of the cells.
  if (g.sizes.x <= 0 || occupied == 0) return true;
  std::vector<std::uint8_t> marks(g.cells.size(), 0);
  int seed = 0;
  while (!g.cells[static_cast<std::size_t>(seed)]) ++seed;
  // Depth first through occupied face neighbours, in the order x+1, x-1, y+1, y-1, z+1, z-1.
  static constexpr Vector3Int kSteps[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  std::vector<int> stack{seed};
  marks[static_cast<std::size_t>(seed)] = 1;
  int marked = 1;
  while (!stack.empty()) {
    const Vector3Int p = g.PositionOf(stack.back());
    stack.pop_back();
    for (Vector3Int step : kSteps) {
      const Vector3Int n = p + step;
      if (!g.Inside(n) || !g.At(n)) continue;
      const auto idx = static_cast<std::size_t>(g.Index(n));
      if (marks[idx]) continue;
      // Marked when pushed, not when popped, so a cell reached from two neighbours is stacked and
      // counted once.
      marks[idx] = 1;
      ++marked;
      stack.push_back(static_cast<int>(idx));
    }
  }
  // Blocks the fill never reached make the counts differ: two blocks at (0,0,0) and (1,1,0) give 1
  // marked against 2 occupied.
  return marked == occupied;
}

bool ManualArrayLoader::SaveContainer() {
  BlockDestructionParent* part = Connection.get();
  bool saved = false;
  if (!part) {
    engine::Log::Error("ManualArrayLoader \"" + name() + "\": no body part to save into (FindConnection first)");
  } else if (CheckArrayValid()) {
    // Sizes and cells are replaced together before the part rebuilds its grid, because a flat
    // index has a position only through the sizes.
    part->ArraySizes = tempContainer.sizes;
    part->SerializedArray = tempContainer.cells;
    part->RestoreArray();
    part->FlattenArray();
    engine::Log::Info("Array Valid, Save Successful");
    saved = true;
  } else {
    engine::Log::Error("Array Invalid: All Entries much be connected to eachother by at least one direction.");
  }
  PrintArrayToInspector();
  return saved;
}

void ManualArrayLoader::PrintArrayToInspector() {
  NotesList = PrintGrid(tempContainer);
  ReferenceList = tempContainer.cells;
}

void ManualArrayLoader::PrintListToConsole() {
  for (const std::string& line : NotesList) engine::Log::Info(line);
}

}  // namespace Quillmoor::Brakka
