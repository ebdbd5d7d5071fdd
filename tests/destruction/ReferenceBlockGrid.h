/*
 * Keeps a body part as a grid of block numbers and works out what comes loose when one block is
 * taken out. CheckForBreak empties the block's cells, ConnectedSearch marks what is still joined
 * to the first standing cell, and FinishedSearch lists the rest, has it grouped into islands,
 * reports each to the fall callback and only then clears the cells. Being destroyed and being in
 * the grid are separate states: a block flagged by SetDestroyed keeps its cells until a check
 * removes them.
 */
#pragma once
// Test-only: the connectivity check written out step by step as designed (whole-grid scans,
// linear list searches), for the fast BlockGrid to be held against. Header-only so the
// benchmark can time it too.

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"

namespace grid_reference {

class ReferenceBlockGrid {
 public:
  struct Result {
    bool held = false;
    bool evaluated = false;
    bool cut = false;
    std::vector<int> separated;
    std::vector<std::vector<int>> islands;
  };
  using FallFn = std::function<void(int block)>;

  ReferenceBlockGrid(engine::Vector3Int sizes, const std::vector<int>& serialized)
      : X(sizes.x), Y(sizes.y), Z(sizes.z), cells(static_cast<std::size_t>(X * Y * Z), -1) {
    int maxBlock = -1;
    for (std::size_t i = 0; i < cells.size() && i < serialized.size(); ++i) {
      // Numbers outside -1..cell count - 1 leave the cell empty, and a short input leaves the
      // remaining cells empty. Every number kept therefore has an entry in destroyed, which the
      // searches index without a range check.
      if (serialized[i] >= -1 && serialized[i] < static_cast<int>(cells.size())) cells[i] = serialized[i];
      maxBlock = std::max(maxBlock, cells[i]);
    }
    destroyed.assign(static_cast<std::size_t>(maxBlock + 1), false);
  }

  // In an 8 x 3 x 3 grid, cell (4, 1, 1) is index (4 * 3 + 1) * 3 + 1 = 40.
  int& At(int x, int y, int z) { return cells[static_cast<std::size_t>((x * Y + y) * Z + z)]; }
  int At(int x, int y, int z) const { return cells[static_cast<std::size_t>((x * Y + y) * Z + z)]; }
  bool Inside(int x, int y, int z) const { return x >= 0 && y >= 0 && z >= 0 && x < X && y < Y && z < Z; }

  std::vector<int> FlattenArray() const { return cells; }
  bool HasFullSeperation() const { return hasFullSeperation; }
  bool IsDestroyed(int b) const { return b >= 0 && b < static_cast<int>(destroyed.size()) && destroyed[b]; }
  void SetDestroyed(int b) {
    if (b >= 0 && b < static_cast<int>(destroyed.size())) destroyed[b] = true;
  }
  // Counts cells, not distinct blocks: a standing 2x2 block adds 4.
  int GetBlockCount() const {
    int n = 0;
    for (int b : cells) n += b >= 0 && !destroyed[b] ? 1 : 0;
    return n;
  }
  int OccupiedCellCount() const {
    return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](int b) { return b >= 0; }));
  }
  // Returns the block's first cell in x, y, z order, or (-1, -1, -1) when it has none.
  engine::Vector3Int FindChildPosition(int block) const {
    for (int x = 0; x < X; ++x)
      for (int y = 0; y < Y; ++y)
        for (int z = 0; z < Z; ++z)
          if (At(x, y, z) == block) return {x, y, z};
    return {-1, -1, -1};
  }
  // Goes cell by cell, so f gets a block of several cells once for each. Cells are read as the
  // walk reaches them, so changes made by f affect later visits.
  template <class F>
  void ForEachOccupiedCell(F&& f) const {
    for (int x = 0; x < X; ++x)
      for (int y = 0; y < Y; ++y)
        for (int z = 0; z < Z; ++z)
          if (At(x, y, z) >= 0) f(At(x, y, z));
  }

  // Each call keeps its own lists, so a check started from inside `fall` leaves the running
  // one intact.
  Result CheckForBreak(int child, bool destructible, const FallFn& fall) {
    Result r;
    bool found = false;
    // The sign test keeps child -1 from matching empty cells.
    for (int b : cells) found = found || (child >= 0 && b == child);
    if (!found) return r;
    r.held = true;
    for (int& b : cells)
      if (b == child) b = -1;
    // The block has already left the grid here; whatever it held up stays until a later check that
    // is evaluated.
    if (!destructible) return r;
    r.evaluated = true;

    marks.assign(cells.size(), 0);
    bool seeded = false;
    // Only one seed is used, the standing cell with the lowest x, then y, then z. Pieces not
    // joined to it stay unmarked, even larger ones.
    for (int x = 0; x < X && !seeded; ++x)
      for (int y = 0; y < Y && !seeded; ++y)
        for (int z = 0; z < Z && !seeded; ++z) {
          const int b = At(x, y, z);
          if (b >= 0 && !destroyed[b]) {
            ConnectedSearch(x, y, z);
            seeded = true;
          }
        }
    FinishedSearch(r, fall);
    return r;
  }

 private:
  char& Mark(int x, int y, int z) { return marks[static_cast<std::size_t>((x * Y + y) * Z + z)]; }
  static bool Contains(const std::vector<int>& list, int b) {
    return std::find(list.begin(), list.end(), b) != list.end();
  }
  static constexpr int kStep[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

  // Depth first; an explicit stack of frames that replays the recursion.
  struct Frame {
    int x, y, z, next;
  };

  void ConnectedSearch(int sx, int sy, int sz) {
    std::vector<Frame> stack;
    auto enter = [&](int x, int y, int z) {
      const int b = At(x, y, z);
      if (b < 0 || destroyed[b]) return;
      Mark(x, y, z) = 1;
      stack.push_back({x, y, z, 0});
    };
    enter(sx, sy, sz);
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.next == 6) {
        stack.pop_back();
        continue;
      }
      // The frame is advanced and its position read before enter, since a push can reallocate the
      // stack and leave f dangling.
      const int d = f.next++;
      const int x = f.x + kStep[d][0], y = f.y + kStep[d][1], z = f.z + kStep[d][2];
      if (Inside(x, y, z) && !Mark(x, y, z)) enter(x, y, z);
    }
  }

  void FinishedSearch(Result& r, const FallFn& fall) {
    std::vector<int>& separated = r.separated;
    separated.clear();
    int cut = -1;
    for (int x = 0; x < X && cut < 0; ++x) {
      bool any = false;
      for (int y = 0; y < Y; ++y)
        for (int z = 0; z < Z; ++z) any = any || Mark(x, y, z);
      if (!any) cut = x;
    }
    // Stays set for good, while r.cut speaks for this check alone. Breaking the last block of a
    // limb's end slice also counts as a cut, even if nothing separates.
    if (cut >= 0) hasFullSeperation = true;
    r.cut = cut >= 0;
    for (int x = 0; x < X; ++x)
      for (int y = 0; y < Y; ++y)
        for (int z = 0; z < Z; ++z) {
          const int b = At(x, y, z);
          if (b < 0) continue;
          // With marks in slices 0..3 of 8, cut is 4 and all from x = 4 on goes. If slice 0 has no
          // mark, cut is 0 and even the marked cells go.
          if (Mark(x, y, z) && (cut < 0 || x < cut)) continue;
          separated.push_back(b);
        }
    if (separated.empty()) return;
    RetrieveSeperatedAreas(r);
    // The separated cells are still in the grid during these calls, so a check started from fall
    // sees them. marks is no longer read from here on, so such a check may overwrite it.
    for (const auto& island : r.islands)
      for (int b : island)
        if (fall) fall(b);
    // Clears by block number, so a block with one loose cell also loses its marked ones.
    for (int& b : cells)
      if (b >= 0 && Contains(separated, b)) b = -1;
  }

  void RetrieveSeperatedAreas(Result& r) {
    std::vector<int> searched;
    for (int b : r.separated) {
      if (Contains(searched, b)) continue;
      std::vector<int> island;
      const engine::Vector3Int p = FindChildPosition(b);
      if (p.x >= 0) SeperatedSearch(p.x, p.y, p.z, island, r.separated);
      searched.insert(searched.end(), island.begin(), island.end());
      r.islands.push_back(std::move(island));
    }
  }

  void SeperatedSearch(int sx, int sy, int sz, std::vector<int>& island, const std::vector<int>& separated) {
    std::vector<Frame> stack;
    auto enter = [&](int x, int y, int z) {
      const int b = At(x, y, z);
      // A block is entered through one cell only, so neighbours touching just its other cells are
      // not reached from it. They start their own island, which can list this block again, so fall
      // may get the same block twice.
      if (Contains(island, b)) return;
      island.push_back(b);
      stack.push_back({x, y, z, 0});
    };
    enter(sx, sy, sz);
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.next == 6) {
        stack.pop_back();
        continue;
      }
      const int d = f.next++;
      const int x = f.x + kStep[d][0], y = f.y + kStep[d][1], z = f.z + kStep[d][2];
      if (Inside(x, y, z) && At(x, y, z) >= 0 && Contains(separated, At(x, y, z))) enter(x, y, z);
    }
  }

  // Must stay declared before cells, whose initialiser uses them for its size.
  int X, Y, Z;
  std::vector<int> cells;
  std::vector<bool> destroyed;
  std::vector<char> marks;
  bool hasFullSeperation = false;
};

}  // namespace grid_reference
