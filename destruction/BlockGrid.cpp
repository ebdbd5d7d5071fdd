/*
 * Loads a part's cells into flat arrays, then settles each break by clearing the broken block,
 * finding what no longer hangs on the main body and letting it fall island by island.
 * CheckForBreak drives this, choosing between a search outwards from the break and a scan of the
 * whole grid. The quick search is correct only while clean_ holds, so each path that disturbs the
 * grid drops that flag. Searches share the stamp arrays and need a new epoch before each start.
 * Falls may re-enter the class, which is why results and interference are tracked by nesting
 * depth.
 */
#include "destruction/BlockGrid.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace Quillmoor::Brakka {

namespace {

std::string SizesText(engine::Vector3Int s) {
  return "(" + std::to_string(s.x) + ", " + std::to_string(s.y) + ", " + std::to_string(s.z) + ")";
}

// Restores the nesting depth however the falls leave the check.
struct DepthScope {
  explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
  ~DepthScope() { --depth_; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;
  int& depth_;
};

}  // namespace

// An island ends where the next begins, and the last one ends with islandBlocks. With starts {0,
// 3} and five blocks, island 0 is entries 0 to 2 and island 1 is entries 3 and 4. The index must
// be below IslandCount().
std::span<const int> BlockGrid::BreakResult::Island(int i) const {
  const std::size_t begin = static_cast<std::size_t>(islandStarts[i]);
  const std::size_t end = i + 1 < IslandCount() ? static_cast<std::size_t>(islandStarts[i + 1])
                                                : islandBlocks.size();
  return std::span<const int>(islandBlocks).subspan(begin, end - begin);
}

// A zero side is valid and gives 0 cells. Sizes (4096, 4096, 2) reach the limit exactly after two
// factors, and the third doubles it, so the result is -1.
std::int64_t BlockGrid::CellCount(engine::Vector3Int sizes) {
  std::int64_t count = 1;
  for (const int side : {sizes.x, sizes.y, sizes.z}) {
    if (side < 0 || side > kMaxCells) return -1;
    count *= side;  // both factors are at most kMaxCells: no wrap in 64 bits
    if (count > kMaxCells) return -1;
  }
  return count;
}

BlockGrid::BlockGrid(engine::Vector3Int arraySizes, const std::vector<int>& serializedArray,
                     CheckStrategy strategy)
    : strategy_(strategy) {
  engine::Vector3Int s = arraySizes;
  if (CellCount(s) < 0) {
    engine::Log::Error("BlockGrid: unusable ArraySizes " + SizesText(s) + "; the part has no cells");
    s = {0, 0, 0};
  }
  sizes_ = s;
  const int n = s.x * s.y * s.z;
  // At least 1, because SliceOf divides by it even when the part has no cells.
  sliceStride_ = std::max(1, s.y * s.z);
  // The order +x, -x, +y, -y, +z, -z must match the mask bits set below, since Neighbour uses one
  // direction number for both.
  const int dirs[kDirections] = {s.y * s.z, -s.y * s.z, s.z, -s.z, 1, -1};
  std::copy(std::begin(dirs), std::end(dirs), strides_);

  if (serializedArray.size() != static_cast<std::size_t>(n)) {
    engine::Log::Warning("BlockGrid: SerializedArray holds " + std::to_string(serializedArray.size()) +
                         " cells but ArraySizes " + SizesText(s) + " needs " + std::to_string(n) +
                         "; missing cells stay empty, extra ones are ignored");
  }
  cellBlock_.assign(static_cast<std::size_t>(n), -1);
  int maxBlock = -1;
  int rejected = 0;
  const int given = static_cast<int>(std::min(serializedArray.size(), cellBlock_.size()));
  for (int i = 0; i < given; ++i) {
    const int b = serializedArray[static_cast<std::size_t>(i)];
    // A block needs a cell of its own, so n cells can name at most blocks 0 to n - 1. The bound
    // also keeps a damaged number from sizing the per-block arrays.
    if (b < -1 || b >= n) {
      ++rejected;
      continue;
    }
    cellBlock_[static_cast<std::size_t>(i)] = b;
    maxBlock = std::max(maxBlock, b);
  }
  if (rejected > 0) {
    engine::Log::Warning("BlockGrid: " + std::to_string(rejected) +
                         " cells name no valid block and are left empty");
  }

  const int blocks = maxBlock + 1;
  // A counting sort groups the cells by block: counts go one place up, the running sum turns them
  // into starts, and fill holds each block's next free place. Cells {0, 0, 1, -1} give starts {0,
  // 2, 3}. Cells are added in ascending order, so the front of CellsOf is the block's first cell.
  blockCellStart_.assign(static_cast<std::size_t>(blocks) + 1, 0);
  for (int b : cellBlock_) {
    if (b >= 0) ++blockCellStart_[static_cast<std::size_t>(b) + 1];
  }
  for (int b = 0; b < blocks; ++b) blockCellStart_[b + 1] += blockCellStart_[b];
  blockCells_.assign(static_cast<std::size_t>(blockCellStart_[blocks]), 0);
  std::vector<int> fill(blockCellStart_.begin(), blockCellStart_.end() - 1);
  insideMask_.assign(cellBlock_.size(), 0);
  sliceCount_.assign(static_cast<std::size_t>(s.x), 0);
  for (int i = 0; i < n; ++i) {
    const int x = i / sliceStride_, y = (i / std::max(s.z, 1)) % std::max(s.y, 1), z = i % std::max(s.z, 1);
    // The mask stops a step from wrapping into the next row. With sizes (2, 3, 4), cell 3 is (0,
    // 0, 3) and gets 1 + 4 + 32 = 37; bit 16 stays clear because cell 3 + 1 is (0, 1, 0), not a
    // neighbour.
    std::uint8_t mask = 0;
    if (x + 1 < s.x) mask |= 1;
    if (x > 0) mask |= 2;
    if (y + 1 < s.y) mask |= 4;
    if (y > 0) mask |= 8;
    if (z + 1 < s.z) mask |= 16;
    if (z > 0) mask |= 32;
    insideMask_[static_cast<std::size_t>(i)] = mask;
    const int b = cellBlock_[static_cast<std::size_t>(i)];
    if (b < 0) continue;
    blockCells_[static_cast<std::size_t>(fill[b]++)] = i;
    ++sliceCount_[static_cast<std::size_t>(x)];
    ++occupied_;
  }
  standing_ = occupied_;
  firstOccupied_ = 0;
  while (firstOccupied_ < n && cellBlock_[firstOccupied_] < 0) ++firstOccupied_;

  destroyed_.assign(static_cast<std::size_t>(blocks), 0);
  inGrid_.assign(static_cast<std::size_t>(blocks), 0);
  // Numbers skipped by the data have no cells, so they count as blocks but are never held.
  for (int b = 0; b < blocks; ++b) inGrid_[b] = blockCellStart_[b + 1] > blockCellStart_[b];
  separatedStamp_.assign(static_cast<std::size_t>(blocks), 0);
  searchedStamp_.assign(static_cast<std::size_t>(blocks), 0);
  islandStamp_.assign(static_cast<std::size_t>(blocks), 0);
  cellStamp_.assign(cellBlock_.size(), 0);
  cellGroup_.assign(cellBlock_.size(), 0);
  searchCells_.reserve(static_cast<std::size_t>(occupied_));
  separatedCells_.reserve(static_cast<std::size_t>(occupied_));
  sliceMarked_.assign(static_cast<std::size_t>(s.x), 0);

  clean_ = IsCleanAtLoad();
}

int BlockGrid::BlockAt(engine::Vector3Int c) const {
  if (c.x < 0 || c.y < 0 || c.z < 0 || c.x >= sizes_.x || c.y >= sizes_.y || c.z >= sizes_.z) return -1;
  return cellBlock_[static_cast<std::size_t>((c.x * sizes_.y + c.y) * sizes_.z + c.z)];
}

// Reverses the x-major index. With sizes (2, 3, 4), cell 17 gives x = 17 / 12 = 1, y = (17 / 4) %
// 3 = 1 and z = 17 % 4 = 1.
engine::Vector3Int BlockGrid::FindChildPosition(int block) const {
  if (!Holds(block)) return {-1, -1, -1};
  const int cell = CellsOf(block).front();
  return {cell / sliceStride_, (cell / sizes_.z) % sizes_.y, cell % sizes_.z};
}

bool BlockGrid::Holds(int block) const { return ValidBlock(block) && inGrid_[block]; }

void BlockGrid::GetUndestroyedChildBlockCount(const std::function<bool(int)>& isWeakness,
                                              int& removeCount, int& weaknessCount) const {
  removeCount = 0;
  weaknessCount = 0;
  for (int b = 0; b < BlockCount(); ++b) {
    if (!inGrid_[b] || destroyed_[b]) continue;
    const int cells = static_cast<int>(CellsOf(b).size());
    removeCount += cells;
    if (isWeakness && isWeakness(b)) weaknessCount += cells;
  }
}

bool BlockGrid::IsDestroyed(int block) const { return ValidBlock(block) && destroyed_[block]; }

// Marks the block once and leaves its cells in place for a later check to clear. A block already
// out of the grid changes neither standing_ nor clean_, so marking the broken block after its
// check has cleared it costs no full pass.
void BlockGrid::SetDestroyed(int block) {
  if (!ValidBlock(block) || destroyed_[block]) return;
  destroyed_[block] = 1;
  if (!inGrid_[block]) return;
  standing_ -= static_cast<int>(CellsOf(block).size());
  // Only the falls of the running check's own separated blocks keep the grid in shape.
  const bool expected = depth_ > 0 && separatedStamp_[block] == activeEpoch_;
  if (!expected) {
    clean_ = false;
    if (depth_ > 0) interfered_ = true;
  }
}

const BlockGrid::BreakResult& BlockGrid::CheckForBreak(int child, bool destructible, const FallFn& fall) {
  // Results are held by pointer so that a nested check can grow this vector without moving the
  // result an outer check is still reading.
  if (static_cast<std::size_t>(depth_) >= results_.size()) results_.push_back(std::make_unique<BreakResult>());
  BreakResult& r = *results_[static_cast<std::size_t>(depth_)];
  r.held = r.evaluated = r.cut = false;
  r.separated.clear();
  r.islandBlocks.clear();
  r.islandStarts.clear();
  if (!Holds(child)) return r;
  r.held = true;

  const bool nested = depth_ > 0;
  if (nested) interfered_ = true;
  const bool incremental = strategy_ == CheckStrategy::Incremental && clean_ && !nested;
  // The cells must go before the search, or the broken block would still join the pieces on its
  // sides.
  ClearBlock(child);
  if (!destructible) {
    // Without a search the rest may now be in several pieces, so the next check has to take the
    // full pass.
    clean_ = false;
    return r;
  }
  r.evaluated = true;
  NextEpoch();
  if (!incremental || !SearchIncremental(r, child)) {
    // The abandoned search has already stamped cells, which the full pass would take for visited
    // under the same epoch.
    if (incremental) NextEpoch();
    SearchFullPass(r);
  }
  if (r.cut) hasFullSeperation_ = true;
  if (r.separated.empty()) {
    // Nothing separated means all the occupied cells were found in one standing piece. A nested
    // check leaves the flag alone because the outer check still has cells to clear.
    if (!nested) clean_ = allContiguous_;
    return r;
  }

  FindIslands(r);
  clean_ = false;
  if (!nested) {
    // From here the flag records only changes made during this check's falls; SetDestroyed uses
    // activeEpoch_ to tell this check's own blocks from others.
    interfered_ = false;
    activeEpoch_ = epoch_;
  }
  {
    DepthScope scope(depth_);
    if (fall) {
      for (int b : r.islandBlocks) fall(b);
    }
  }
  // A large block appears here once per cell, and a nested check may have cleared it already;
  // ClearBlock ignores the repeats.
  for (int b : r.separated) ClearBlock(b);
  if (!nested) clean_ = allContiguous_ && !interfered_;
  return r;
}

int BlockGrid::Neighbour(int cell, int direction) const {
  return (insideMask_[static_cast<std::size_t>(cell)] >> direction) & 1 ? cell + strides_[direction] : -1;
}

std::span<const int> BlockGrid::CellsOf(int block) const {
  const std::size_t begin = static_cast<std::size_t>(blockCellStart_[block]);
  const std::size_t end = static_cast<std::size_t>(blockCellStart_[block + 1]);
  return std::span<const int>(blockCells_).subspan(begin, end - begin);
}

// Raising the epoch empties the stamp arrays without touching them. Stamps start at 0 and epochs
// at 1, so 0 means unvisited, and at the wrap the arrays are refilled to keep that true.
std::uint32_t BlockGrid::NextEpoch() {
  if (epoch_ == std::numeric_limits<std::uint32_t>::max()) {
    std::fill(cellStamp_.begin(), cellStamp_.end(), 0);
    std::fill(separatedStamp_.begin(), separatedStamp_.end(), 0);
    std::fill(searchedStamp_.begin(), searchedStamp_.end(), 0);
    epoch_ = 0;
    interfered_ = true;  // a running check's stamps are gone
  }
  return ++epoch_;
}

std::uint32_t BlockGrid::NextIsland() {
  if (islandEpoch_ == std::numeric_limits<std::uint32_t>::max()) {
    std::fill(islandStamp_.begin(), islandStamp_.end(), 0);
    islandEpoch_ = 0;
  }
  return ++islandEpoch_;
}

// Blocks leave the grid whole, so whether each large block is in one piece needs testing only
// here. A failure turns allContiguous_ off for good and keeps the incremental search from being
// used.
bool BlockGrid::IsCleanAtLoad() {
  // Every large block in one piece?
  for (int b = 0; b < BlockCount(); ++b) {
    const auto cells = CellsOf(b);
    if (cells.size() < 2) continue;
    const std::uint32_t e = NextEpoch();
    searchCells_.assign(1, cells.front());
    cellStamp_[static_cast<std::size_t>(cells.front())] = e;
    std::size_t reached = 1;
    while (!searchCells_.empty()) {
      const int cell = searchCells_.back();
      searchCells_.pop_back();
      for (int d = 0; d < kDirections; ++d) {
        const int nb = Neighbour(cell, d);
        if (nb < 0 || cellBlock_[nb] != b || cellStamp_[nb] == e) continue;
        cellStamp_[nb] = e;
        searchCells_.push_back(nb);
        ++reached;
      }
    }
    if (reached != cells.size()) {
      allContiguous_ = false;
      engine::Log::Warning("BlockGrid: block " + std::to_string(b) +
                           " lies in separate pieces of the grid; every check of this part scans the whole grid");
      return false;
    }
  }
  // Do the occupied cells form one piece?
  if (occupied_ == 0) return true;
  const std::uint32_t e = NextEpoch();
  searchCells_.assign(1, firstOccupied_);
  cellStamp_[static_cast<std::size_t>(firstOccupied_)] = e;
  int reached = 1;
  while (!searchCells_.empty()) {
    const int cell = searchCells_.back();
    searchCells_.pop_back();
    for (int d = 0; d < kDirections; ++d) {
      const int nb = Neighbour(cell, d);
      if (nb < 0 || cellBlock_[nb] < 0 || cellStamp_[nb] == e) continue;
      cellStamp_[nb] = e;
      searchCells_.push_back(nb);
      ++reached;
    }
  }
  searchCells_.clear();
  return reached == occupied_;
}

void BlockGrid::ClearBlock(int block) {
  if (!inGrid_[block]) return;
  inGrid_[block] = 0;
  const auto cells = CellsOf(block);
  for (int cell : cells) {
    cellBlock_[static_cast<std::size_t>(cell)] = -1;
    --sliceCount_[static_cast<std::size_t>(SliceOf(cell))];
  }
  occupied_ -= static_cast<int>(cells.size());
  // A destroyed block was already taken off standing_ by SetDestroyed, so subtracting it again
  // would count it twice.
  if (!destroyed_[block]) standing_ -= static_cast<int>(cells.size());
  const int n = CellCount();
  while (firstOccupied_ < n && cellBlock_[firstOccupied_] < 0) ++firstOccupied_;
}

// Floods from the seed through standing blocks and marks the x slices it reaches. Fallen blocks
// still in the grid block the flood and end up separated, so their cells are cleared too.
void BlockGrid::SearchFullPass(BreakResult& r) {
  ++fullPasses_;
  const int n = CellCount();
  const std::uint32_t e = epoch_;
  std::fill(sliceMarked_.begin(), sliceMarked_.end(), 0);
  // The seed: the first standing block in x, y, z order; the main body is its piece.
  int seed = -1;
  for (int i = firstOccupied_; i < n; ++i) {
    const int b = cellBlock_[i];
    if (b >= 0 && !destroyed_[b]) {
      seed = i;
      break;
    }
  }
  if (seed >= 0) {
    cellStamp_[static_cast<std::size_t>(seed)] = e;
    searchCells_.assign(1, seed);
    while (!searchCells_.empty()) {
      const int cell = searchCells_.back();
      searchCells_.pop_back();
      sliceMarked_[static_cast<std::size_t>(SliceOf(cell))] = 1;
      for (int d = 0; d < kDirections; ++d) {
        const int nb = Neighbour(cell, d);
        if (nb < 0 || cellStamp_[nb] == e) continue;
        const int b = cellBlock_[nb];
        if (b < 0 || destroyed_[b]) continue;
        cellStamp_[nb] = e;
        searchCells_.push_back(nb);
      }
    }
  }
  // The first slice the main body misses is the cut. Reaching slices 0 to 2 of 5 gives cutSlice 3.
  // A body reaching only slices 1 to 4 gives 0, so it has lost its base and falls as well.
  int cutSlice = 0;
  while (cutSlice < sizes_.x && sliceMarked_[static_cast<std::size_t>(cutSlice)]) ++cutSlice;
  r.cut = cutSlice < sizes_.x;
  for (int i = firstOccupied_; i < n; ++i) {
    const int b = cellBlock_[i];
    if (b < 0) continue;
    if (cellStamp_[i] == e && SliceOf(i) < cutSlice) continue;
    r.separated.push_back(b);
    separatedStamp_[b] = e;
  }
}

// Starts one group at each occupied neighbour of the cleared block. This relies on the grid having
// been one piece before the break, so that each remaining piece touches the block.
bool BlockGrid::SearchIncremental(BreakResult& r, int child) {
  const std::uint32_t e = epoch_;
  searchCells_.clear();
  int groups = 0;
  for (int cell : CellsOf(child)) {
    for (int d = 0; d < kDirections; ++d) {
      const int nb = Neighbour(cell, d);
      if (nb < 0 || cellBlock_[nb] < 0 || cellStamp_[nb] == e) continue;
      if (static_cast<std::size_t>(groups) >= groupQueue_.size()) {
        groupQueue_.emplace_back();
        groupHead_.push_back(0);
        groupParent_.push_back(0);
        rootActive_.push_back(0);
      }
      groupQueue_[groups].assign(1, nb);
      groupHead_[groups] = 0;
      groupParent_[groups] = groups;
      rootActive_[groups] = 1;
      cellStamp_[nb] = e;
      cellGroup_[nb] = groups;
      searchCells_.push_back(nb);
      ++groups;
    }
  }
  groupCount_ = groups;
  activeRoots_ = groups;

  if (occupied_ == 0) {
    r.cut = true;  // nothing stands, so slice 0 holds no mark
    return true;
  }
  // Cells remain but none touches the broken block, so the grid was not in one piece and the full
  // pass must decide.
  if (groups == 0) return false;
  int mainRoot = -1;
  if (sliceCount_[0] == 0) {
    // Slice 0 lost its last block: everything left falls.
    r.cut = true;
    GrowAll();
  } else {
    // Every piece left touches the broken block, so a search from each of its neighbours
    // finds them all; stop once at most one search is still growing.
    while (activeRoots_ > 1) {
      // One cell per group in turn keeps the cost near the size of the smaller pieces, as the
      // largest search can be left unfinished.
      for (int g = 0; g < groups && activeRoots_ > 1; ++g) {
        if (groupHead_[g] < static_cast<int>(groupQueue_[g].size())) GrowGroup(g);
      }
    }
    int openRoot = -1;
    for (int g = 0; g < groups; ++g) {
      if (FindRoot(g) == g && rootActive_[g] > 0) openRoot = g;
    }
    // The main body is the piece holding the first occupied cell in x, y, z order.
    const int seed = firstOccupied_;
    // Finished searches have stamped their whole piece, so an unstamped seed can only belong to
    // the one still open.
    mainRoot = cellStamp_[seed] == e ? FindRoot(cellGroup_[seed]) : openRoot;
    if (mainRoot < 0) return false;
    if (mainRoot != openRoot) GrowAll();  // all but the main body falls: finish the open search
  }

  separatedCells_.clear();
  for (int cell : searchCells_) {
    if (mainRoot < 0 || FindRoot(cellGroup_[cell]) != mainRoot) separatedCells_.push_back(cell);
  }
  // Restores x, y, z order, the order in which the full pass lists cells, so islands start from
  // the same blocks under either strategy.
  std::sort(separatedCells_.begin(), separatedCells_.end());
  int inLastSlice = 0;
  for (int cell : separatedCells_) {
    const int b = cellBlock_[cell];
    r.separated.push_back(b);
    separatedStamp_[b] = e;
    if (SliceOf(cell) == sizes_.x - 1) ++inLastSlice;
  }
  // The main body starts in slice 0 and is connected, so it misses no slice before its furthest
  // one. It is cut when the last slice keeps none of its cells: 4 occupied and 4 separated is a
  // cut, 4 and 3 is not.
  if (mainRoot >= 0) r.cut = sliceCount_[static_cast<std::size_t>(sizes_.x - 1)] == inLastSlice;
  return true;
}

void BlockGrid::GrowAll() {
  bool grew = true;
  while (grew) {
    grew = false;
    for (int g = 0; g < groupCount_; ++g) {
      while (groupHead_[g] < static_cast<int>(groupQueue_[g].size())) {
        GrowGroup(g);
        grew = true;
      }
    }
  }
}

// Expands one queued cell: unvisited neighbours join this group, and a neighbour of another group
// merges the two. The group must still have a queued cell.
void BlockGrid::GrowGroup(int g) {
  const std::uint32_t e = epoch_;
  auto& queue = groupQueue_[g];
  const int cell = queue[static_cast<std::size_t>(groupHead_[g]++)];
  for (int d = 0; d < kDirections; ++d) {
    const int nb = Neighbour(cell, d);
    if (nb < 0 || cellBlock_[nb] < 0) continue;
    if (cellStamp_[nb] != e) {
      cellStamp_[nb] = e;
      cellGroup_[nb] = g;
      queue.push_back(nb);
      searchCells_.push_back(nb);
      continue;
    }
    const int root = FindRoot(g);
    const int other = FindRoot(cellGroup_[nb]);
    if (other == root) continue;
    // Two growing searches become one. A root with 2 open queues taking over one with 1 then has
    // 3, and activeRoots_ drops by one.
    if (rootActive_[other] > 0) --activeRoots_;
    groupParent_[other] = root;
    rootActive_[root] += rootActive_[other];
  }
  // An exhausted queue never refills, since only its own group adds to it. The root stops being
  // active when its last open queue runs out.
  if (groupHead_[g] == static_cast<int>(queue.size()) && --rootActive_[FindRoot(g)] == 0) --activeRoots_;
}

int BlockGrid::FindRoot(int g) {
  int root = g;
  while (groupParent_[root] != root) root = groupParent_[root];
  // Points the groups passed on the way straight at the root. For the chain 3 to 2 to 1 to 0,
  // groups 3 and 2 end up pointing at 0.
  while (groupParent_[g] != root) {
    const int next = groupParent_[g];
    groupParent_[g] = root;
    g = next;
  }
  return root;
}

// Groups separated blocks into islands in fall order. A block is explored only from the cell it
// was entered by, so it can appear in two islands: in a row A, A, C the first island is {A} and
// the second {C, A}. The fall callback must therefore skip blocks that have already fallen.
void BlockGrid::FindIslands(BreakResult& r) {
  const std::uint32_t e = epoch_;
  for (int block : r.separated) {
    if (searchedStamp_[block] == e) continue;
    const std::size_t begin = r.islandBlocks.size();
    r.islandStarts.push_back(static_cast<int>(begin));
    if (!inGrid_[block]) continue;  // no cell holds it: an empty island
    const std::uint32_t island = NextIsland();
    // Depth first in the fixed neighbour order, as a recursive fill would go.
    auto enter = [&](int cell) {
      const int b = cellBlock_[static_cast<std::size_t>(cell)];
      if (islandStamp_[b] == island) return;
      islandStamp_[b] = island;
      r.islandBlocks.push_back(b);
      islandStack_.push_back({cell, 0});
    };
    islandStack_.clear();
    enter(CellsOf(block).front());
    while (!islandStack_.empty()) {
      IslandFrame& top = islandStack_.back();
      if (top.direction == kDirections) {
        islandStack_.pop_back();
        continue;
      }
      // The direction advances before enter runs, because enter may grow the stack and leave top
      // dangling.
      const int nb = Neighbour(top.cell, top.direction++);
      if (nb < 0) continue;
      const int b = cellBlock_[nb];
      if (b >= 0 && separatedStamp_[b] == e) enter(nb);
    }
    for (std::size_t i = begin; i < r.islandBlocks.size(); ++i) searchedStamp_[r.islandBlocks[i]] = e;
  }
}

}  // namespace Quillmoor::Brakka
