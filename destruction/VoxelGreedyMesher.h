#pragma once
// Greedy quad merger of voxel chunk faces: per (direction, slice), unit quads become strips.

#include <cstdint>
#include <span>
#include <vector>

#include "destruction/VoxelMeshData.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Cubrell {

enum class FaceDirection : int { Top = 0, Bottom = 1, Left = 2, Right = 3, Forward = 4, Back = 5 };
inline constexpr int kFaceDirectionCount = 6;

struct QuadPalette {
  static constexpr int USED = 255;  // an x of USED: merged into an earlier quad
  int x = 0;
  int y = 0;
  int w = 1;
  int h = 1;
  int palette = 0;
  constexpr bool operator==(const QuadPalette&) const = default;
};

// Merges the quads of one (direction, slice) pair. One merger serves every slice of a chunk: it
// keeps, per slice cell, the cell's unmerged quads in insertion order, so a merge step looks at
// one or two cells instead of every later quad. A slice costs O(quads), plus a walk over
// repeated faces on one cell.
class CubrellGreedySlicePalette {
 public:
  explicit CubrellGreedySlicePalette(int chunkSize);

  // A unit quad as the merger takes it: palette << 32 | cell (y * chunkSize + x).
  static std::uint64_t Pack(int cell, int palette) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(palette)) << 32 | static_cast<std::uint32_t>(cell);
  }
  // A rectangle as it comes out.
  struct Rect {
    std::uint8_t x, y, w, h;
    int palette;
  };

  // One forward pass in insertion order: each quad in turn takes every later quad that extends
  // it to the right (while one row high) or downward (while one column wide), in the order they
  // were added; the palette takes no part. The resulting rectangles are appended to `out` in
  // the order of the quads they grew from.
  void Merge(std::span<const std::uint64_t> quads, std::vector<Rect>& out);

 private:
  int FirstFreeAfter(int cell, int current, int after);

  int chunkSize;
  std::vector<int> cellHead;  // per slice cell: first listed quad, -1 when none (reset after use)
  std::vector<int> cellTail;
  std::vector<int> next;      // per quad of the slice: the next quad on its cell
  std::vector<std::uint8_t> used;
};

class CubrellGreedyMesherPalette {
 public:
  explicit CubrellGreedyMesherPalette(int chunkSize);

  // Refuses (false, face dropped) a corner or slice outside the chunk, or a quad beyond
  // chunkSize² in its slice.
  bool AddQuad(FaceDirection direction, int x, int y, int slice, int palette);
  // Flushes direction 0 to 5, within each direction slice 0 to chunkSize - 1, appending 4
  // vertices, 6 indices and 4 palette entries per rectangle, then clears.
  void FlushTriangles(std::vector<engine::Vector3>& vertices, std::vector<std::uint32_t>& indices,
                      std::vector<int>& palettes, engine::Vector3 importScale, engine::Vector3 minOffsetPos2Chunk);
  // The same flush straight into a renderer's arrays: each vertex takes its rectangle's colour
  // (colors[palette]) and flat normal instead of the palette, and the bounds grow to take it in.
  void FlushMesh(VoxelMeshData& mesh, std::span<const engine::Color> colors, engine::Vector3 importScale,
                 engine::Vector3 minOffsetPos2Chunk);
  void Clear();
  // Room for this many quads, so adding them does not reallocate.
  void Reserve(std::size_t quadCount);

 private:
  // Groups the quads by slice, merges each slice and hands `write` every rectangle in output order.
  template <class Write>
  void Flush(Write& write);

  int chunkSize;
  // The quads in arrival order, packed as palette << 32 | slice << 16 | cell, where the slice
  // is direction * chunkSize + slice and the cell y * chunkSize + x; grouped by slice when flushed.
  std::vector<std::uint64_t> quads;
  std::vector<int> sliceCount;
  // Flush work: the quads sorted by slice (a counting sort keeps arrival order within each),
  // and every slice's rectangles until the output is sized.
  std::vector<int> sliceStart;
  std::vector<std::uint64_t> sorted;
  std::vector<CubrellGreedySlicePalette::Rect> rects;
  std::vector<int> rectSliceEnd;
  CubrellGreedySlicePalette merger;
};

}  // namespace Cubrell
