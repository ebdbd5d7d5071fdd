/*
 * Builds random block grids from a seed. Make picks one of seven recipes; each fills a working
 * Grid with group numbers, may blank an end slice or join cells into larger blocks, and hands the
 * result to Finish, which turns the groups into gapless, shuffled block numbers. One random engine
 * serves all the steps, so a shape depends on the seed and on the Make calls that came before it,
 * not on the kind alone.
 */
#pragma once
// Test-only: random body-part grids of several shapes (solid, sparse, limbs with branches,
// hollow shells with loops, large blocks, large blocks in pieces, empty end slices).

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace grid_test {

struct Shape {
  std::string kind;
  engine::Vector3Int sizes;
  std::vector<int> cells;  // x-major, -1 empty
};

class ShapeMaker {
 public:
  static constexpr int kKinds = 7;

  explicit ShapeMaker(std::uint32_t seed) : rng_(seed) {}

  // The kind wraps around, so a running counter can be passed in: 9 % 7 = 2 gives limbs.
  Shape Make(int kind) {
    switch (kind % kKinds) {
      case 0: return Finish("solid", Box(Dims(1, 8), 1.0));
      case 1: return Finish("sparse", Box(Dims(2, 9), Real(0.45, 0.95)));
      case 2: return Finish("limbs", Limbs());
      case 3: return Finish("shell", Shell());
      case 4: {
        Grid g = Box(Dims(2, 8), Real(0.75, 1.0));
        MergeNeighbours(g, Real(0.2, 0.6));
        return Finish("large", g);
      }
      case 5: {
        Grid g = Box(Dims(2, 8), Real(0.6, 1.0));
        MergeNeighbours(g, 0.3);
        MergeFar(g, 1 + Int(0, 2));
        return Finish("split-large", g);
      }
      default: {
        Grid g = Box(Dims(2, 8), Real(0.8, 1.0));
        // Cleared before merging, because MergeNeighbours joins only occupied cells: no block can
        // then reach back into the empty slice or lose a cell to it. x is at least 2 here, so
        // another slice always remains.
        ClearSlice(g, Int(0, 1) == 0 ? 0 : g.s.x - 1);
        MergeNeighbours(g, 0.2);
        return Finish("empty-end", g);
      }
    }
  }

 private:
  // Cells hold a group number (-1 empty); groups become the block numbers.
  struct Grid {
    engine::Vector3Int s;
    std::vector<int> group;
    int At(int x, int y, int z) const { return group[static_cast<std::size_t>((x * s.y + y) * s.z + z)]; }
    int& At(int x, int y, int z) { return group[static_cast<std::size_t>((x * s.y + y) * s.z + z)]; }
    bool Inside(int x, int y, int z) const { return x >= 0 && y >= 0 && z >= 0 && x < s.x && y < s.y && z < s.z; }
  };

  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  // The braces fix the order of the three draws as x, y, z.
  engine::Vector3Int Dims(int lo, int hi) { return {Int(lo, hi), Int(lo, hi), Int(lo, hi)}; }

  Grid Empty(engine::Vector3Int s) { return {s, std::vector<int>(static_cast<std::size_t>(s.x * s.y * s.z), -1)}; }

  Grid Box(engine::Vector3Int s, double density) {
    Grid g = Empty(s);
    int next = 0;
    // Numbers go only to filled cells, in scan order, so they stay below the cell count.
    // MergeNeighbours relies on that when it indexes by group number.
    for (int& c : g.group) c = Real(0, 1) < density ? next++ : -1;
    return g;
  }

  Grid Limbs() {
    Grid g = Empty({Int(6, 14), Int(3, 7), Int(3, 7)});
    int next = 0;
    const int cy = g.s.y / 2, cz = g.s.z / 2;
    // The spine fills every x slice, so the part starts in one piece, and the branches grow out of
    // it.
    for (int x = 0; x < g.s.x; ++x) g.At(x, cy, cz) = next++;
    const int branches = Int(1, 6);
    for (int b = 0; b < branches; ++b) {
      int x = Int(0, g.s.x - 1), y = cy, z = cz;
      const int length = Int(2, 8);
      for (int i = 0; i < length; ++i) {
        static constexpr int kStep[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        const int d = Int(0, 5);
        // A step out of the grid is dropped but still uses up one of the length tries, so a branch
        // can end up shorter than drawn.
        if (!g.Inside(x + kStep[d][0], y + kStep[d][1], z + kStep[d][2])) continue;
        x += kStep[d][0];
        y += kStep[d][1];
        z += kStep[d][2];
        // A walk may cross filled cells; they keep their number.
        if (g.At(x, y, z) < 0) g.At(x, y, z) = next++;
      }
    }
    return g;
  }

  Grid Shell() {
    Grid g = Empty(Dims(3, 8));
    int next = 0;
    for (int x = 0; x < g.s.x; ++x)
      for (int y = 0; y < g.s.y; ++y)
        for (int z = 0; z < g.s.z; ++z) {
          // At 3 x 3 x 3 only the centre cell is not on a face, leaving up to 26 filled.
          const bool face = x == 0 || y == 0 || z == 0 || x == g.s.x - 1 || y == g.s.y - 1 || z == g.s.z - 1;
          if (face && Real(0, 1) < 0.93) g.At(x, y, z) = next++;
        }
    return g;
  }

  // Joins neighbouring single cells into two-cell and 2x2 blocks.
  void MergeNeighbours(Grid& g, double chance) {
    // Indexed by group number. It expects one cell per group on entry; a joined block's entry
    // becomes 2 or 4, so single() turns down all its cells and no block grows twice.
    std::vector<int> size(g.group.size(), 1);
    auto single = [&](int x, int y, int z) { return g.Inside(x, y, z) && g.At(x, y, z) >= 0 && size[g.At(x, y, z)] == 1; };
    for (int x = 0; x < g.s.x; ++x)
      for (int y = 0; y < g.s.y; ++y)
        for (int z = 0; z < g.s.z; ++z) {
          if (!single(x, y, z) || Real(0, 1) >= chance) continue;
          const int id = g.At(x, y, z);
          // The 2x2 block lies in the y-z plane, within one x slice. If a cell is missing or
          // taken, the code below tries a pair instead.
          if (Int(0, 3) == 0 && single(x, y + 1, z) && single(x, y, z + 1) && single(x, y + 1, z + 1)) {
            g.At(x, y + 1, z) = g.At(x, y, z + 1) = g.At(x, y + 1, z + 1) = id;
            size[id] = 4;
            continue;
          }
          const int d = Int(0, 2);
          const int nx = x + (d == 0), ny = y + (d == 1), nz = z + (d == 2);
          if (!single(nx, ny, nz)) continue;
          g.At(nx, ny, nz) = id;
          size[id] = 2;
        }
  }

  // Gives a block a second cell far from its first: authored data gone wrong.
  void MergeFar(Grid& g, int count) {
    std::vector<int> filled;
    for (int i = 0; i < static_cast<int>(g.group.size()); ++i)
      if (g.group[i] >= 0) filled.push_back(i);
    if (filled.size() < 2) return;
    for (int k = 0; k < count; ++k) {
      const int a = filled[Int(0, static_cast<int>(filled.size()) - 1)];
      const int b = filled[Int(0, static_cast<int>(filled.size()) - 1)];
      // Only this cell changes hands, not the rest of its old block. Both picks may hit the same
      // cell, which changes nothing.
      g.group[b] = g.group[a];
    }
  }

  void ClearSlice(Grid& g, int x) {
    for (int y = 0; y < g.s.y; ++y)
      for (int z = 0; z < g.s.z; ++z) g.At(x, y, z) = -1;
  }

  // Renumbers the groups 0..n-1 in a shuffled order, so numbers say nothing about position.
  Shape Finish(std::string kind, const Grid& g) {
    // Merging leaves gaps in the numbers, so each group is replaced through its rank. With groups
    // 0, 2, 5 and ids {2, 0, 1}, group 5 has rank 2 and becomes block 1.
    std::vector<int> used;
    for (int c : g.group)
      if (c >= 0) used.push_back(c);
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    std::vector<int> ids(used.size());
    std::iota(ids.begin(), ids.end(), 0);
    std::shuffle(ids.begin(), ids.end(), rng_);
    Shape shape{std::move(kind), g.s, g.group};
    for (int& c : shape.cells) {
      if (c < 0) continue;
      c = ids[static_cast<std::size_t>(std::lower_bound(used.begin(), used.end(), c) - used.begin())];
    }
    return shape;
  }

  std::mt19937 rng_;
};

}  // namespace grid_test
