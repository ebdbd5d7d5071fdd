/*
 * Sorts the visible faces of a chunk into slices and merges each slice into larger quads.
 * MeshChunk keeps one Slice per direction and layer, adds the faces voxel by voxel, then flushes
 * the slices in a fixed order into a shared Output. Merging depends on the order in which faces
 * were added, so the order of the voxels is part of the result. The vertex and palette lists of
 * Output grow together, four entries per quad, with six indices for each.
 */
#pragma once
// The chunk mesher exactly as first designed: a pairwise forward merge over every later quad of
// a slice. Kept plain and slow on purpose, to check the fast mesher against.

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/voxel/VoxelCompress.h"

namespace voxel_reference {

// Position and size in cells within the slice plane. An x of 255 marks a quad already absorbed by
// another, so real cells must stay at 254 or below, which an edge of at most 255 ensures.
struct Quad {
  int x, y, w, h, palette;
};

struct Output {
  std::vector<engine::Vector3> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<int> palettes;
};

enum Direction { Top, Bottom, Left, Right, Forward, Back };

class Slice {
 public:
  // Room for one face per cell, so at most chunkSize * chunkSize quads may be added between two
  // flushes.
  explicit Slice(int chunkSize) : qq(static_cast<std::size_t>(chunkSize * chunkSize)) {}

  void AddQuad(int x, int y, int palette) { qq[static_cast<std::size_t>(qqCount++)] = {x & 0xFF, y & 0xFF, 1, 1, palette}; }

  // Each surviving quad makes one pass over the later ones and grows as it goes, without turning
  // back. With (0, 0), (2, 0), (1, 0) the first quad passes over (2, 0), then takes (1, 0) and
  // ends two wide; (2, 0) would fit now but stays separate.
  void Flush(Direction d, int s, Output& out, engine::Vector3 S, engine::Vector3 off) {
    for (int i = 0; i < qqCount; ++i) {
      Quad& a = qq[static_cast<std::size_t>(i)];
      if (a.x == 255) continue;
      for (int j = i + 1; j < qqCount; ++j) {
        Quad& b = qq[static_cast<std::size_t>(j)];
        if (b.x == 255) continue;
        // The shared side must have the same position and length, otherwise the union would not be
        // a rectangle. Palettes are not compared; the absorbing quad keeps its own.
        if (b.y == a.y && b.h == a.h && a.x + a.w == b.x) {
          a.w += b.w;
          b.x = 255;
        } else if (b.x == a.x && b.w == a.w && a.y + a.h == b.y) {
          a.h += b.h;
          b.x = 255;
        }
      }
      Emit(d, s, a, out, S, off);
    }
    // Empties the slice for reuse while keeping its storage.
    qqCount = 0;
  }

 private:
  // Maps slice cells back to space: x and z for Top and Bottom, z and y for Left and Right, x and
  // y for Forward and Back. MeshChunk has to pass the coordinates in the same order.
  static void Emit(Direction d, int s, const Quad& q, Output& out, engine::Vector3 S, engine::Vector3 off) {
    using V = engine::Vector3;
    const auto g = static_cast<std::uint32_t>(out.vertices.size());
    auto& v = out.vertices;
    if (d == Top || d == Bottom) {
      float X0 = (q.x + off.x) * S.x, X1 = X0 + q.w * S.x, Z0 = (q.y + off.z) * S.z, Z1 = Z0 + q.h * S.z;
      // Top lies on the far side of the voxel, one scaled voxel further than Bottom. For layer 3,
      // offset -1.5 and scale 2, Bottom is at 3 and Top at 5.
      float Y = (s + off.y) * S.y + (d == Top ? S.y : 0.0f);
      if (d == Top) v.insert(v.end(), {V{X0, Y, Z0}, V{X0, Y, Z1}, V{X1, Y, Z1}, V{X1, Y, Z0}});
      else v.insert(v.end(), {V{X1, Y, Z0}, V{X0, Y, Z0}, V{X0, Y, Z1}, V{X1, Y, Z1}});
    } else if (d == Left || d == Right) {
      float Z0 = (q.x + off.z) * S.z, Z1 = Z0 + q.w * S.z, Y0 = (q.y + off.y) * S.y, Y1 = Y0 + q.h * S.y;
      float X = (s + off.x) * S.x + (d == Right ? S.x : 0.0f);
      if (d == Left) v.insert(v.end(), {V{X, Y0, Z1}, V{X, Y0, Z0}, V{X, Y1, Z0}, V{X, Y1, Z1}});
      else v.insert(v.end(), {V{X, Y0, Z0}, V{X, Y1, Z0}, V{X, Y1, Z1}, V{X, Y0, Z1}});
    } else {
      float X0 = (q.x + off.x) * S.x, X1 = X0 + q.w * S.x, Y0 = (q.y + off.y) * S.y, Y1 = Y0 + q.h * S.y;
      float Z = (s + off.z) * S.z + (d == Forward ? S.z : 0.0f);
      if (d == Forward) v.insert(v.end(), {V{X0, Y1, Z}, V{X0, Y0, Z}, V{X1, Y0, Z}, V{X1, Y1, Z}});
      else v.insert(v.end(), {V{X0, Y0, Z}, V{X1, Y0, Z}, V{X1, Y1, Z}, V{X0, Y1, Z}});
    }
    // The other three directions use the reverse index order to suit their vertex order, so with a
    // positive scale the triangles of every direction wind the same way seen from outside.
    if (d == Top || d == Right || d == Forward) out.indices.insert(out.indices.end(), {g, g + 1, g + 2, g, g + 2, g + 3});
    else out.indices.insert(out.indices.end(), {g + 2, g + 1, g, g + 3, g + 2, g});
    out.palettes.insert(out.palettes.end(), {q.palette, q.palette, q.palette, q.palette});
  }

  std::vector<Quad> qq;
  int qqCount = 0;
};

// Meshes one chunk: faces in bit order 0x20, 0x01, 0x08, 0x04, 0x02, 0x10, then flushes
// direction 0 to 5, slice 0 to edge - 1. The data must be valid (the reference has no checks).
inline Output MeshChunk(const std::vector<engine::VoxelCompress>& voxels, engine::Vector3Int voxelRoot,
                        engine::Vector3Int chunkSize, engine::Vector3 importScale, engine::Vector3 importOffset) {
  // Only x is read, so the chunk must be a cube.
  const int cs = chunkSize.x;
  std::vector<Slice> slices(static_cast<std::size_t>(6 * cs), Slice(cs));
  // The slices of one direction lie next to each other: with edge 4, Left (2) at layer 3 is slice
  // 2 * 4 + 3 = 11.
  auto add = [&](Direction d, int x, int y, int s, int p) { slices[static_cast<std::size_t>(d * cs + s)].AddQuad(x, y, p); };
  for (const auto& v : voxels) {
    // Each direction has its own slices, so the order of these six tests does not affect the
    // output; the order of the voxels does.
    if (v.visible & 0x20) add(Back, v.x, v.y, v.z, v.palette);
    if (v.visible & 0x01) add(Forward, v.x, v.y, v.z, v.palette);
    if (v.visible & 0x08) add(Left, v.z, v.y, v.x, v.palette);
    if (v.visible & 0x04) add(Right, v.z, v.y, v.x, v.palette);
    if (v.visible & 0x02) add(Top, v.x, v.z, v.y, v.palette);
    if (v.visible & 0x10) add(Bottom, v.x, v.z, v.y, v.palette);
  }
  const engine::Vector3 minf{float(voxelRoot.x), float(voxelRoot.y), float(voxelRoot.z)};
  // The upper corner is the last voxel, not the end of the chunk, so edge 16 is centred by 7.5 and
  // not 8.
  const engine::Vector3 maxf{float(voxelRoot.x + chunkSize.x - 1), float(voxelRoot.y + chunkSize.y - 1),
                             float(voxelRoot.z + chunkSize.z - 1)};
  const engine::Vector3 centerf = minf + (maxf - minf) * 0.5f;
  // The root cancels out, but in float arithmetic: for very large roots rounding can leave a
  // difference, so reordering these steps may change the vertices.
  const engine::Vector3 off = (importOffset + minf) - centerf;
  Output out;
  for (int d = 0; d < 6; ++d)
    for (int s = 0; s < cs; ++s)
      slices[static_cast<std::size_t>(d * cs + s)].Flush(static_cast<Direction>(d), s, out, importScale, off);
  return out;
}

}  // namespace voxel_reference
