#pragma once
// Greedy quad merger of voxel chunk faces: per (direction, slice), unit quads become strips.

#include <cstdint>
#include <vector>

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

// Working arrays of one slice merge, kept by the mesher and shared by its slices. Each slice cell
// lists its unmerged quads in insertion order, so a merge step looks at one or two cells instead of
// every later quad: a slice costs O(quads), plus a walk over repeated faces of one cell.
struct SliceMergeScratch {
  std::vector<int> cellHead;  // per slice cell: first listed quad, -1 when none (reset after use)
  std::vector<int> cellTail;
  std::vector<int> next;      // per quad: the next quad of its cell
  std::vector<int> quadCell;
  std::vector<std::uint8_t> used;
};

class CubrellGreedySlicePalette {
 public:
  explicit CubrellGreedySlicePalette(int chunkSize);

  // Adds a unit quad. Refuses (false) a corner outside the slice or a quad beyond chunkSize².
  bool AddQuad(int x, int y, int palette);
  // Merges the slice as one forward pass in insertion order: each quad in turn takes every later
  // quad that extends it to the right (while one row high) or downward (while one column wide),
  // in the order they were added. Emits 4 vertices, 6 indices and 4 palette entries per result.
  void FlushTrianglesImporter(FaceDirection direction, int slice, std::vector<engine::Vector3>& vertices,
                              std::vector<std::uint32_t>& indices, std::vector<int>& palettes,
                              engine::Vector3 importScale, engine::Vector3 minOffsetPos2Chunk,
                              SliceMergeScratch& scratch);
  void Clear() { qqCount = 0; }
  int QuadCount() const { return qqCount; }

 private:
  void Merge(SliceMergeScratch& scratch);
  static int FirstFreeAfter(SliceMergeScratch& scratch, int cell, int current, int after);

  int chunkSize;
  std::vector<QuadPalette> qq;  // grows up to chunkSize² as quads arrive
  int qqCount = 0;
};

class CubrellGreedyMesherPalette {
 public:
  explicit CubrellGreedyMesherPalette(int chunkSize);

  // False when the slice is out of range or full; the face is then dropped.
  bool AddQuad(FaceDirection direction, int x, int y, int slice, int palette);
  // Flushes direction 0 to 5, within each slice 0 to chunkSize - 1.
  void FlushTriangles(std::vector<engine::Vector3>& vertices, std::vector<std::uint32_t>& indices,
                      std::vector<int>& palettes, engine::Vector3 importScale, engine::Vector3 minOffsetPos2Chunk);
  void Clear();

 private:
  int chunkSize;
  std::vector<CubrellGreedySlicePalette> slicesFull;  // index direction * chunkSize + slice
  SliceMergeScratch scratch;
};

}  // namespace Cubrell
