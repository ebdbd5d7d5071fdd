#include "destruction/VoxelGreedyMesher.h"

#include <algorithm>

namespace Cubrell {
namespace {

using engine::Vector3;

void EmitQuad(FaceDirection direction, int slice, const QuadPalette& q, std::vector<Vector3>& vertices,
              std::vector<std::uint32_t>& indices, std::vector<int>& palettes, Vector3 S, Vector3 off) {
  const auto g = static_cast<std::uint32_t>(vertices.size());
  const float x = static_cast<float>(q.x), y = static_cast<float>(q.y);
  const float w = static_cast<float>(q.w), h = static_cast<float>(q.h);
  const float s = static_cast<float>(slice);
  bool outward = true;  // winding g, g+1, g+2 / g, g+2, g+3, else the reverse
  switch (direction) {
    case FaceDirection::Top:
    case FaceDirection::Bottom: {
      const float X0 = (x + off.x) * S.x, X1 = X0 + w * S.x;
      const float Z0 = (y + off.z) * S.z, Z1 = Z0 + h * S.z;
      float Y = (s + off.y) * S.y;
      if (direction == FaceDirection::Top) {
        Y += S.y;
        vertices.insert(vertices.end(), {{X0, Y, Z0}, {X0, Y, Z1}, {X1, Y, Z1}, {X1, Y, Z0}});
      } else {
        outward = false;
        vertices.insert(vertices.end(), {{X1, Y, Z0}, {X0, Y, Z0}, {X0, Y, Z1}, {X1, Y, Z1}});
      }
      break;
    }
    case FaceDirection::Left:
    case FaceDirection::Right: {
      const float Z0 = (x + off.z) * S.z, Z1 = Z0 + w * S.z;
      const float Y0 = (y + off.y) * S.y, Y1 = Y0 + h * S.y;
      float X = (s + off.x) * S.x;
      if (direction == FaceDirection::Right) {
        X += S.x;
        vertices.insert(vertices.end(), {{X, Y0, Z0}, {X, Y1, Z0}, {X, Y1, Z1}, {X, Y0, Z1}});
      } else {
        outward = false;
        vertices.insert(vertices.end(), {{X, Y0, Z1}, {X, Y0, Z0}, {X, Y1, Z0}, {X, Y1, Z1}});
      }
      break;
    }
    case FaceDirection::Forward:
    case FaceDirection::Back: {
      const float X0 = (x + off.x) * S.x, X1 = X0 + w * S.x;
      const float Y0 = (y + off.y) * S.y, Y1 = Y0 + h * S.y;
      float Z = (s + off.z) * S.z;
      if (direction == FaceDirection::Forward) {
        Z += S.z;
        vertices.insert(vertices.end(), {{X0, Y1, Z}, {X0, Y0, Z}, {X1, Y0, Z}, {X1, Y1, Z}});
      } else {
        outward = false;
        vertices.insert(vertices.end(), {{X0, Y0, Z}, {X1, Y0, Z}, {X1, Y1, Z}, {X0, Y1, Z}});
      }
      break;
    }
  }
  if (outward)
    indices.insert(indices.end(), {g, g + 1, g + 2, g, g + 2, g + 3});
  else
    indices.insert(indices.end(), {g + 2, g + 1, g, g + 3, g + 2, g});
  palettes.insert(palettes.end(), {q.palette, q.palette, q.palette, q.palette});
}

}  // namespace

CubrellGreedySlicePalette::CubrellGreedySlicePalette(int chunkSize_)
    : chunkSize(chunkSize_ > 0 ? chunkSize_ : 0),
      cellHead(static_cast<std::size_t>(chunkSize) * static_cast<std::size_t>(chunkSize), -1),
      cellTail(cellHead.size(), -1) {}

int CubrellGreedySlicePalette::FirstFreeAfter(int cell, int current, int after) {
  // Quads at or before the current one, and merged ones, never become candidates again.
  int& head = cellHead[static_cast<std::size_t>(cell)];
  while (head >= 0 && (head <= current || used[static_cast<std::size_t>(head)]))
    head = next[static_cast<std::size_t>(head)];
  int k = head;
  while (k >= 0 && (k <= after || used[static_cast<std::size_t>(k)])) k = next[static_cast<std::size_t>(k)];
  return k;
}

void CubrellGreedySlicePalette::Merge(std::span<QuadPalette> qq) {
  const std::size_t n = qq.size();
  next.assign(n, -1);
  used.assign(n, 0);
  quadCell.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int c = qq[i].y * chunkSize + qq[i].x;
    quadCell[i] = c;
    const auto cu = static_cast<std::size_t>(c);
    if (cellHead[cu] < 0)
      cellHead[cu] = static_cast<int>(i);
    else
      next[static_cast<std::size_t>(cellTail[cu])] = static_cast<int>(i);
    cellTail[cu] = static_cast<int>(i);
  }

  // When a quad's turn comes every later free quad is still a unit quad, so it can only grow
  // along its row while one high, or down its column while one wide. The next quad the pairwise
  // pass would take is the earliest free one after the last taken, in one of those two cells.
  for (std::size_t i = 0; i < n; ++i) {
    if (used[i]) continue;
    QuadPalette& q = qq[i];
    const int current = static_cast<int>(i);
    int after = current;
    for (;;) {
      const int right =
          (q.h == 1 && q.x + q.w < chunkSize) ? FirstFreeAfter(q.y * chunkSize + q.x + q.w, current, after) : -1;
      const int down =
          (q.w == 1 && q.y + q.h < chunkSize) ? FirstFreeAfter((q.y + q.h) * chunkSize + q.x, current, after) : -1;
      int taken;
      if (right >= 0 && (down < 0 || right < down)) {
        taken = right;
        q.w += 1;
      } else if (down >= 0) {
        taken = down;
        q.h += 1;
      } else {
        break;
      }
      used[static_cast<std::size_t>(taken)] = 1;
      qq[static_cast<std::size_t>(taken)].x = QuadPalette::USED;
      after = taken;
    }
  }
  for (std::size_t i = 0; i < n; ++i) cellHead[static_cast<std::size_t>(quadCell[i])] = -1;
}

void CubrellGreedySlicePalette::FlushTrianglesImporter(FaceDirection direction, int slice, std::span<QuadPalette> qq,
                                                       std::vector<Vector3>& vertices,
                                                       std::vector<std::uint32_t>& indices, std::vector<int>& palettes,
                                                       Vector3 importScale, Vector3 minOffsetPos2Chunk) {
  if (qq.empty()) return;
  Merge(qq);
  for (const QuadPalette& q : qq)
    if (q.x != QuadPalette::USED)
      EmitQuad(direction, slice, q, vertices, indices, palettes, importScale, minOffsetPos2Chunk);
}

CubrellGreedyMesherPalette::CubrellGreedyMesherPalette(int chunkSize_)
    : chunkSize(chunkSize_ > 0 ? chunkSize_ : 0),
      sliceCount(static_cast<std::size_t>(kFaceDirectionCount) * static_cast<std::size_t>(chunkSize), 0),
      merger(chunkSize) {}

bool CubrellGreedyMesherPalette::AddQuad(FaceDirection direction, int x, int y, int slice, int palette) {
  const int d = static_cast<int>(direction);
  if (d < 0 || d >= kFaceDirectionCount || slice < 0 || slice >= chunkSize) return false;
  if (x < 0 || y < 0 || x >= chunkSize || y >= chunkSize || x >= QuadPalette::USED) return false;
  const int key = d * chunkSize + slice;
  int& count = sliceCount[static_cast<std::size_t>(key)];
  if (count >= chunkSize * chunkSize) return false;
  ++count;
  quads.push_back({x & 0xFF, y & 0xFF, 1, 1, palette});
  quadSlice.push_back(key);
  return true;
}

void CubrellGreedyMesherPalette::FlushTriangles(std::vector<Vector3>& vertices, std::vector<std::uint32_t>& indices,
                                                std::vector<int>& palettes, Vector3 importScale,
                                                Vector3 minOffsetPos2Chunk) {
  // Group the quads by slice, keeping arrival order within each (a counting sort).
  std::vector<int> start(sliceCount.size() + 1, 0);
  for (std::size_t k = 0; k < sliceCount.size(); ++k) start[k + 1] = start[k] + sliceCount[k];
  sorted.resize(quads.size());
  {
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < quads.size(); ++i)
      sorted[static_cast<std::size_t>(fill[static_cast<std::size_t>(quadSlice[i])]++)] = quads[i];
  }
  for (int d = 0; d < kFaceDirectionCount; ++d)
    for (int s = 0; s < chunkSize; ++s) {
      const auto k = static_cast<std::size_t>(d * chunkSize + s);
      std::span<QuadPalette> slice(sorted.data() + start[k], static_cast<std::size_t>(sliceCount[k]));
      merger.FlushTrianglesImporter(static_cast<FaceDirection>(d), s, slice, vertices, indices, palettes, importScale,
                                    minOffsetPos2Chunk);
    }
  Clear();
}

void CubrellGreedyMesherPalette::Reserve(std::size_t quadCount) {
  quads.reserve(quadCount);
  quadSlice.reserve(quadCount);
}

void CubrellGreedyMesherPalette::Clear() {
  quads.clear();
  quadSlice.clear();
  std::fill(sliceCount.begin(), sliceCount.end(), 0);
}

}  // namespace Cubrell
