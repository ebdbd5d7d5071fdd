#include "destruction/VoxelGreedyMesher.h"

#include <algorithm>
#include <array>

namespace Cubrell {
namespace {

using engine::Vector3;

// The four vertices and six indices of a rectangle, written at v and i; g is the number of its
// first vertex.
void EmitQuad(FaceDirection direction, int slice, const QuadPalette& q, Vector3* v, std::uint32_t* i, std::uint32_t g,
              Vector3 S, Vector3 off) {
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
        v[0] = {X0, Y, Z0}, v[1] = {X0, Y, Z1}, v[2] = {X1, Y, Z1}, v[3] = {X1, Y, Z0};
      } else {
        outward = false;
        v[0] = {X1, Y, Z0}, v[1] = {X0, Y, Z0}, v[2] = {X0, Y, Z1}, v[3] = {X1, Y, Z1};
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
        v[0] = {X, Y0, Z0}, v[1] = {X, Y1, Z0}, v[2] = {X, Y1, Z1}, v[3] = {X, Y0, Z1};
      } else {
        outward = false;
        v[0] = {X, Y0, Z1}, v[1] = {X, Y0, Z0}, v[2] = {X, Y1, Z0}, v[3] = {X, Y1, Z1};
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
        v[0] = {X0, Y1, Z}, v[1] = {X0, Y0, Z}, v[2] = {X1, Y0, Z}, v[3] = {X1, Y1, Z};
      } else {
        outward = false;
        v[0] = {X0, Y0, Z}, v[1] = {X1, Y0, Z}, v[2] = {X1, Y1, Z}, v[3] = {X0, Y1, Z};
      }
      break;
    }
  }
  if (outward) {
    i[0] = g, i[1] = g + 1, i[2] = g + 2, i[3] = g, i[4] = g + 2, i[5] = g + 3;
  } else {
    i[0] = g + 2, i[1] = g + 1, i[2] = g, i[3] = g + 3, i[4] = g + 2, i[5] = g;
  }
}

// The unit normal of an emitted rectangle: axis-aligned, so the sign of the one non-zero
// component of its first triangle's normal.
Vector3 FlatNormal(const Vector3* v, const std::uint32_t* i, std::uint32_t g) {
  const Vector3 a = v[i[0] - g], b = v[i[1] - g], c = v[i[2] - g];
  const Vector3 n = Vector3::Cross(b - a, c - a);
  auto sign = [](float f) { return f > 0 ? 1.0f : f < 0 ? -1.0f : 0.0f; };
  return {sign(n.x), sign(n.y), sign(n.z)};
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

void CubrellGreedySlicePalette::Merge(std::span<const std::uint64_t> quads, std::vector<Rect>& out) {
  const std::size_t n = quads.size();
  if (next.size() < n) {
    next.resize(n);
    used.resize(n);
  }
  bool repeats = false;  // some cell holds more than one quad
  for (std::size_t i = 0; i < n; ++i) {
    const auto cu = static_cast<std::size_t>(quads[i] & 0xFFFFu);
    next[i] = -1;
    used[i] = 0;
    if (cellHead[cu] < 0) {
      cellHead[cu] = static_cast<int>(i);
    } else {
      next[static_cast<std::size_t>(cellTail[cu])] = static_cast<int>(i);
      repeats = true;
    }
    cellTail[cu] = static_cast<int>(i);
  }
  // One quad per cell (the usual case): a cell's candidate is its quad, when later and free.
  auto only = [this](int cell, int after) {
    const int k = cellHead[static_cast<std::size_t>(cell)];
    return k > after && !used[static_cast<std::size_t>(k)] ? k : -1;
  };

  // When a quad's turn comes every later free quad is still a unit quad, so it can only grow
  // along its row while one high, or down its column while one wide. The next quad the pairwise
  // pass would take is the earliest free one after the last taken, in one of those two cells.
  const int cs = chunkSize;
  for (std::size_t i = 0; i < n; ++i) {
    if (used[i]) continue;
    const int cell = static_cast<int>(quads[i] & 0xFFFFu);
    const int x = cell % cs, y = cell / cs;
    int w = 1, h = 1;
    const int current = static_cast<int>(i);
    int after = current;
    for (;;) {
      int right = -1, down = -1;
      if (h == 1 && x + w < cs) right = repeats ? FirstFreeAfter(cell + w, current, after) : only(cell + w, after);
      if (w == 1 && y + h < cs) down = repeats ? FirstFreeAfter(cell + h * cs, current, after) : only(cell + h * cs, after);
      int taken;
      if (right >= 0 && (down < 0 || right < down)) {
        taken = right;
        ++w;
      } else if (down >= 0) {
        taken = down;
        ++h;
      } else {
        break;
      }
      used[static_cast<std::size_t>(taken)] = 1;
      after = taken;
    }
    out.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(w),
                   static_cast<std::uint8_t>(h), static_cast<int>(quads[i] >> 32)});
  }
  for (std::size_t i = 0; i < n; ++i) cellHead[static_cast<std::size_t>(quads[i] & 0xFFFFu)] = -1;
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
  quads.push_back(CubrellGreedySlicePalette::Pack(y * chunkSize + x, palette) | static_cast<std::uint64_t>(key) << 16);
  return true;
}

template <class Write>
void CubrellGreedyMesherPalette::Flush(Write& write) {
  // Group the quads by slice, keeping arrival order within each (a counting sort).
  const std::size_t keys = sliceCount.size();
  sliceStart.resize(keys + 1);
  sliceStart[0] = 0;
  for (std::size_t k = 0; k < keys; ++k) sliceStart[k + 1] = sliceStart[k] + sliceCount[k];
  sorted.resize(quads.size());
  for (const std::uint64_t q : quads) {
    // sliceCount counts down to 0 as the slice fills from its end back: positions run from start.
    const std::size_t key = (q >> 16) & 0xFFFFu;
    sorted[static_cast<std::size_t>(sliceStart[key + 1] - sliceCount[key]--)] = q & ~(0xFFFFull << 16);
  }

  rects.clear();
  rects.reserve(quads.size());
  rectSliceEnd.resize(keys);
  for (std::size_t k = 0; k < keys; ++k) {
    const auto first = static_cast<std::size_t>(sliceStart[k]);
    const auto count = static_cast<std::size_t>(sliceStart[k + 1] - sliceStart[k]);
    if (count) merger.Merge({sorted.data() + first, count}, rects);
    rectSliceEnd[k] = static_cast<int>(rects.size());
  }

  write.Grow(rects.size());  // the output grows once, by exactly what the rectangles need
  std::size_t r = 0;
  for (std::size_t k = 0; k < keys; ++k) {
    const auto direction = static_cast<FaceDirection>(static_cast<int>(k) / chunkSize);
    const int slice = static_cast<int>(k) % chunkSize;
    for (; r < static_cast<std::size_t>(rectSliceEnd[k]); ++r) {
      const CubrellGreedySlicePalette::Rect& p = rects[r];
      write(direction, slice, r, QuadPalette{p.x, p.y, p.w, p.h, p.palette});
    }
  }
  Clear();
}

void CubrellGreedyMesherPalette::FlushTriangles(std::vector<Vector3>& vertices, std::vector<std::uint32_t>& indices,
                                                std::vector<int>& palettes, Vector3 importScale,
                                                Vector3 minOffsetPos2Chunk) {
  struct Write {
    std::vector<Vector3>& vertices;
    std::vector<std::uint32_t>& indices;
    std::vector<int>& palettes;
    Vector3 scale, offset;
    std::size_t v0 = vertices.size(), i0 = indices.size(), p0 = palettes.size();
    void Grow(std::size_t rects) {
      vertices.resize(v0 + 4 * rects);
      indices.resize(i0 + 6 * rects);
      palettes.resize(p0 + 4 * rects);
    }
    void operator()(FaceDirection direction, int slice, std::size_t r, const QuadPalette& q) {
      EmitQuad(direction, slice, q, &vertices[v0 + 4 * r], &indices[i0 + 6 * r], static_cast<std::uint32_t>(v0 + 4 * r),
               scale, offset);
      int* p = &palettes[p0 + 4 * r];
      p[0] = p[1] = p[2] = p[3] = q.palette;
    }
  } write{vertices, indices, palettes, importScale, minOffsetPos2Chunk};
  Flush(write);
}

void CubrellGreedyMesherPalette::FlushMesh(VoxelMeshData& mesh, std::span<const engine::Color> colors,
                                           Vector3 importScale, Vector3 minOffsetPos2Chunk) {
  struct Write {
    VoxelMeshData& mesh;
    std::span<const engine::Color> colors;
    Vector3 scale, offset;
    std::size_t v0 = mesh.vertices.size(), i0 = mesh.indices.size();
    bool bounded = v0 > 0;
    std::array<Vector3, kFaceDirectionCount> normal{};
    std::array<bool, kFaceDirectionCount> normalKnown{};
    void Grow(std::size_t rects) {
      mesh.vertices.resize(v0 + 4 * rects);
      mesh.indices.resize(i0 + 6 * rects);
      mesh.colors.resize(v0 + 4 * rects);
      mesh.normals.resize(v0 + 4 * rects);
    }
    void operator()(FaceDirection direction, int slice, std::size_t r, const QuadPalette& q) {
      const std::size_t first = v0 + 4 * r;
      const auto g = static_cast<std::uint32_t>(first);
      Vector3* v = &mesh.vertices[first];
      std::uint32_t* i = &mesh.indices[i0 + 6 * r];
      EmitQuad(direction, slice, q, v, i, g, scale, offset);
      // Every rectangle of a direction has the same winding, so the same normal.
      const auto d = static_cast<std::size_t>(direction);
      if (!normalKnown[d]) {
        normal[d] = FlatNormal(v, i, g);
        normalKnown[d] = true;
      }
      Vector3* n = &mesh.normals[first];
      n[0] = n[1] = n[2] = n[3] = normal[d];
      // Magenta marks a palette the caller let through unchecked, instead of reading past the colours.
      const auto p = static_cast<std::size_t>(q.palette);
      const engine::Color colour = p < colors.size() ? colors[p] : engine::Color{1, 0, 1, 1};
      engine::Color* c = &mesh.colors[first];
      c[0] = c[1] = c[2] = c[3] = colour;
      // Vertices 0 and 2 are opposite corners.
      if (!bounded) {
        mesh.boundsMin = mesh.boundsMax = v[0];
        bounded = true;
      }
      mesh.boundsMin = Vector3::Min(mesh.boundsMin, Vector3::Min(v[0], v[2]));
      mesh.boundsMax = Vector3::Max(mesh.boundsMax, Vector3::Max(v[0], v[2]));
    }
  } write{mesh, colors, importScale, minOffsetPos2Chunk};
  Flush(write);
}

void CubrellGreedyMesherPalette::Reserve(std::size_t quadCount) { quads.reserve(quadCount); }

void CubrellGreedyMesherPalette::Clear() {
  quads.clear();
  std::fill(sliceCount.begin(), sliceCount.end(), 0);
}

}  // namespace Cubrell
