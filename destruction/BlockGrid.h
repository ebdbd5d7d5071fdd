#pragma once
// One body part's grid of blocks and the connectivity check that decides, after a block
// breaks, which blocks lose their hold on the part and fall.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace Quillmoor::Brakka {

// Blocks are numbered 0..BlockCount()-1 by whoever builds the grid; a cell holds a block
// number or -1 (empty). A large block holds several neighbouring cells. The grid keeps the
// blocks' fallen state (`Destroyed`) as the check sees it: whoever makes a block of this
// part fall calls SetDestroyed.
//
// Cells are only ever cleared after loading. While every occupied cell holds a standing
// block and the occupied cells form one piece (the state every check leaves behind), a break
// is settled by searching outwards from the broken block's neighbours, at a cost that
// follows the blocks that change. Any other state (freshly loaded data, blocks dropped
// without a check, a non-destructible part, a large block in two separate pieces) is settled
// by one full pass over the grid, which restores that state.
class BlockGrid {
 public:
  enum class CheckStrategy { Incremental, FullPass };

  // The most cells one part may have, far beyond any authored part: damaged sizes must
  // neither wrap nor ask for gigabytes. Shared by the grid and the part that loads it.
  static constexpr std::int64_t kMaxCells = std::int64_t{1} << 24;
  // X * Y * Z, each factor checked before it is multiplied; -1 when a side is negative or the
  // count passes kMaxCells.
  static std::int64_t CellCount(engine::Vector3Int sizes);

  struct BreakResult {
    bool held = false;       // some cell held the broken block
    bool evaluated = false;  // the part was destructible, so the grid was searched
    bool cut = false;        // this check found a cut through the part
    std::vector<int> separated;     // the block of every separated cell, in x, y, z order
    std::vector<int> islandBlocks;  // the islands, back to back, in fall order
    std::vector<int> islandStarts;  // where each island begins in islandBlocks

    int IslandCount() const { return static_cast<int>(islandStarts.size()); }
    std::span<const int> Island(int i) const;
  };

  // Called once for every block of every island, in island order; it makes the block fall
  // (and skips a block that has already fallen).
  using FallFn = std::function<void(int block)>;

  BlockGrid() = default;
  // `serializedArray` lists the cells in x-major order: cell (x, y, z) is (x * Y + y) * Z + z.
  BlockGrid(engine::Vector3Int arraySizes, const std::vector<int>& serializedArray,
            CheckStrategy strategy = CheckStrategy::Incremental);
  BlockGrid(const BlockGrid&) = delete;
  BlockGrid& operator=(const BlockGrid&) = delete;
  BlockGrid(BlockGrid&&) = default;
  BlockGrid& operator=(BlockGrid&&) = default;

  engine::Vector3Int ArraySizes() const { return sizes_; }
  // The cells in x-major order, as loaded minus what has been cleared since.
  std::vector<int> FlattenArray() const { return cellBlock_; }
  int BlockCount() const { return static_cast<int>(destroyed_.size()); }
  int CellCount() const { return static_cast<int>(cellBlock_.size()); }
  // -1 for an empty cell or one outside the grid.
  int BlockAt(engine::Vector3Int cell) const;
  // The block's first cell in x, y, z order; (-1, -1, -1) when no cell holds it.
  engine::Vector3Int FindChildPosition(int block) const;
  bool Holds(int block) const;

  int OccupiedCellCount() const { return occupied_; }
  // Occupied cells whose block still stands (a large block counts once per cell).
  int GetBlockCount() const { return standing_; }
  void GetUndestroyedChildBlockCount(const std::function<bool(int block)>& isWeakness,
                                     int& removeCount, int& weaknessCount) const;

  bool IsDestroyed(int block) const;
  void SetDestroyed(int block);
  bool HasFullSeperation() const { return hasFullSeperation_; }
  // Checks that had to scan the whole grid (see the class comment).
  int FullPassCount() const { return fullPasses_; }

  // The check after `child` broke: clears its cells; when the part is destructible, finds
  // what is cut off, lets it fall island by island through `fall`, then clears those cells.
  // The result stays valid until the next check at the same nesting depth (a check started
  // from inside `fall` gets its own). The part then tells its host when `cut` is set, and
  // after that raises OnBreakNotify when `evaluated` is set and HasFullSeperation() holds.
  const BreakResult& CheckForBreak(int child, bool destructible, const FallFn& fall);

  // Visits every occupied cell in x, y, z order with its block, reading each cell as the
  // visit reaches it, so `f` may break or clear blocks of this grid.
  template <class F>
  void ForEachOccupiedCell(F&& f) const {
    for (std::size_t i = 0; i < cellBlock_.size(); ++i) {
      if (cellBlock_[i] >= 0) f(cellBlock_[i]);
    }
  }

 private:
  static constexpr int kDirections = 6;

  int Neighbour(int cell, int direction) const;  // -1 outside the grid
  int SliceOf(int cell) const { return cell / sliceStride_; }
  std::span<const int> CellsOf(int block) const;
  bool ValidBlock(int block) const { return block >= 0 && block < BlockCount(); }
  std::uint32_t NextEpoch();
  std::uint32_t NextIsland();

  bool IsCleanAtLoad();
  void ClearBlock(int block);
  void SearchFullPass(BreakResult& result);
  // False when the grid is not in the shape it relies on; nothing is filled in then.
  bool SearchIncremental(BreakResult& result, int child);
  void FindIslands(BreakResult& result);

  // Breadth-first searches from the broken block's neighbours, one step each in turn;
  // searches that meet are joined (union-find over the groups).
  void GrowGroup(int group);
  void GrowAll();
  int FindRoot(int group);

  engine::Vector3Int sizes_;
  int sliceStride_ = 1;  // cells per x slice
  int strides_[kDirections] = {};
  CheckStrategy strategy_ = CheckStrategy::Incremental;

  std::vector<int> cellBlock_;
  std::vector<std::uint8_t> insideMask_;  // bit d: neighbour d lies inside the grid
  std::vector<std::uint32_t> cellStamp_;  // == epoch_: visited by the current search
  std::vector<int> cellGroup_;

  std::vector<int> blockCellStart_;  // block b holds blockCells_[start[b] .. start[b + 1])
  std::vector<int> blockCells_;
  std::vector<std::uint8_t> destroyed_;
  std::vector<std::uint8_t> inGrid_;
  std::vector<std::uint32_t> separatedStamp_;
  std::vector<std::uint32_t> searchedStamp_;
  std::vector<std::uint32_t> islandStamp_;

  std::vector<int> sliceCount_;  // occupied cells per x slice
  int firstOccupied_ = 0;        // no cell before it is occupied
  int occupied_ = 0;
  int standing_ = 0;
  bool hasFullSeperation_ = false;
  int fullPasses_ = 0;

  bool allContiguous_ = true;  // every large block's cells form one piece
  bool clean_ = false;         // the state the incremental search relies on
  bool interfered_ = false;    // the grid changed under a check's falls
  int depth_ = 0;
  std::uint32_t activeEpoch_ = 0;  // epoch of the outermost running check
  std::uint32_t epoch_ = 0;
  std::uint32_t islandEpoch_ = 0;

  // Search work buffers, reused between checks.
  std::vector<int> searchCells_;
  std::vector<int> separatedCells_;
  std::vector<std::uint8_t> sliceMarked_;
  int groupCount_ = 0;
  std::vector<std::vector<int>> groupQueue_;
  std::vector<int> groupHead_;
  std::vector<int> groupParent_;
  std::vector<int> rootActive_;  // per root: member queues not yet exhausted
  int activeRoots_ = 0;
  struct IslandFrame {
    int cell;
    int direction;
  };
  std::vector<IslandFrame> islandStack_;
  std::vector<std::unique_ptr<BreakResult>> results_;  // one per nesting depth
};

}  // namespace Quillmoor::Brakka
