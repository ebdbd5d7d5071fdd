/*
 * Cuts one model of a VoxFile into chunks that list only voxels with an exposed face. Import
 * checks its arguments, copies the voxels into a dense grid with y and z swapped, then visits the
 * chunks one by one and tests each filled cell's six neighbours against that grid. Every chunk
 * that ends up with voxels adds one data entry and one placed object.
 */
#include "engine/voxel/VoxelChunkImporter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Colour index per cell of the model (0 = empty), in game axes.
class Occupancy {
 public:
  explicit Occupancy(Vector3Int size)
      : size_(size), cells_(static_cast<std::size_t>(size.x) * size.y * size.z, 0) {}

  void Set(int x, int y, int z, std::uint8_t color) { cells_[Index(x, y, z)] = color; }
  std::uint8_t At(int x, int y, int z) const { return cells_[Index(x, y, z)]; }

 private:
  // x varies fastest, then y, then z: in a 4 x 3 x 2 grid the cell (1, 2, 1) is (1 * 3 + 2) * 4 +
  // 1 = 21. There is no bounds check, so callers must stay inside the grid.
  std::size_t Index(int x, int y, int z) const {
    return (static_cast<std::size_t>(z) * size_.y + y) * size_.x + x;
  }
  Vector3Int size_;
  std::vector<std::uint8_t> cells_;
};

struct FaceNeighbour {
  std::uint8_t bit;
  int dx, dy, dz;
};

constexpr FaceNeighbour kFaces[] = {
    {VoxelCompress::kForward, 0, 0, 1}, {VoxelCompress::kTop, 0, 1, 0},   {VoxelCompress::kRight, 1, 0, 0},
    {VoxelCompress::kLeft, -1, 0, 0},   {VoxelCompress::kBottom, 0, -1, 0}, {VoxelCompress::kBack, 0, 0, -1},
};

// Rounds up so that a partial chunk at the end counts: with an edge of 16, 16 cells need 1 chunk
// and 17 need 2.
int ChunksAlong(int cells, int edge) { return (cells + edge - 1) / edge; }

}  // namespace

std::optional<VoxelImport> VoxelChunkImporter::Import(const VoxFile& file, std::size_t modelIndex,
                                                      VoxelImportSettings settings) {
  if (modelIndex >= file.models.size()) {
    Log::Error("VoxelChunkImporter: model " + std::to_string(modelIndex) + " does not exist (the file has " +
               std::to_string(file.models.size()) + ")");
    return std::nullopt;
  }
  const int edge = settings.chunkSize;
  // The upper limit keeps positions inside a chunk, at most edge - 1 = 254, within the single byte
  // they are stored in.
  if (edge < 1 || edge > 255) {
    Log::Error("VoxelChunkImporter: chunk size " + std::to_string(edge) + " outside 1..255");
    return std::nullopt;
  }
  // Written as a negated comparison so that NaN is rejected too; isfinite then catches infinity.
  if (!(settings.voxelScale > 0.0f) || !std::isfinite(settings.voxelScale)) {
    Log::Error("VoxelChunkImporter: voxel scale must be a positive number");
    return std::nullopt;
  }
  const VoxModel& model = file.models[modelIndex];
  if (model.size.x < 1 || model.size.y < 1 || model.size.z < 1 || model.size.x > VoxFile::kMaxModelEdge ||
      model.size.y > VoxFile::kMaxModelEdge || model.size.z > VoxFile::kMaxModelEdge) {
    Log::Error("VoxelChunkImporter: model " + std::to_string(modelIndex) + " has an invalid size");
    return std::nullopt;
  }

  VoxelImport out;
  // A file size of (10, 20, 30) becomes (10, 30, 20). The voxels below must be swapped the same
  // way, after their check in file axes.
  out.voxelSize = {model.size.x, model.size.z, model.size.y};
  const Vector3Int size = out.voxelSize;
  Occupancy cells(size);
  for (const VoxVoxel& v : model.voxels) {
    // A model handed in by code rather than the reader may still be out of range.
    if (v.x >= model.size.x || v.y >= model.size.y || v.z >= model.size.z || v.colorIndex == 0) {
      Log::Error("VoxelChunkImporter: model " + std::to_string(modelIndex) + " holds a voxel outside its size or without colour");
      return std::nullopt;
    }
    cells.Set(v.x, v.z, v.y, v.colorIndex);
  }

  out.chunkSize = {edge, edge, edge};
  out.importScale = {settings.voxelScale, settings.voxelScale, settings.voxelScale};
  out.localOffset = {-size.x * 0.5f, 0.0f, -size.z * 0.5f};
  out.paletteColors.reserve(file.palette.size());
  for (Color32 c : file.palette) out.paletteColors.push_back(c.ToColor());

  // The midpoint of the cell indices 0 to edge - 1, so 7.5 for an edge of 16. Chunks cut short at
  // the model's border use the same value.
  const float half = (edge - 1) * 0.5f;
  for (int cx = 0; cx < ChunksAlong(size.x, edge); ++cx)
    for (int cy = 0; cy < ChunksAlong(size.y, edge); ++cy)
      for (int cz = 0; cz < ChunksAlong(size.z, edge); ++cz) {
        VoxelChunkData chunk;
        chunk.voxelRoot = {cx * edge, cy * edge, cz * edge};
        const Vector3Int root = chunk.voxelRoot;
        const Vector3Int end{std::min(root.x + edge, size.x), std::min(root.y + edge, size.y),
                             std::min(root.z + edge, size.z)};
        // The range tests must come before At, because neighbours may have coordinates of -1 or
        // one past the grid.
        auto filledInChunk = [&](int x, int y, int z) {
          return x >= root.x && x < end.x && y >= root.y && y < end.y && z >= root.z && z < end.z &&
                 cells.At(x, y, z) != 0;
        };
        for (int y = root.y; y < end.y; ++y)
          for (int z = root.z; z < end.z; ++z)
            for (int x = root.x; x < end.x; ++x) {
              std::uint8_t color = cells.At(x, y, z);
              if (color == 0) continue;
              std::uint8_t visible = 0;
              for (const FaceNeighbour& f : kFaces)
                if (!filledInChunk(x + f.dx, y + f.dy, z + f.dz)) visible |= f.bit;
              // In a solid 3 x 3 x 3 chunk only the centre cell is dropped here, leaving 26
              // voxels.
              if (visible == 0) continue;
              chunk.voxels.push_back({static_cast<std::uint8_t>(x - root.x), static_cast<std::uint8_t>(y - root.y),
                                      static_cast<std::uint8_t>(z - root.z), color, visible});
            }
        // Skipping before either push keeps the two output lists parallel; the names of the
        // remaining chunks keep their grid indices.
        if (chunk.voxels.empty()) continue;
        VoxelChunkObject object;
        object.name = VoxelChunkName(chunk.GetChunkIndex(out.chunkSize));
        object.localPosition = {(root.x + half + out.localOffset.x) * out.importScale.x,
                                (root.y + half + out.localOffset.y) * out.importScale.y,
                                (root.z + half + out.localOffset.z) * out.importScale.z};
        out.chunkObjects.push_back(std::move(object));
        out.chunkDatas.push_back(std::move(chunk));
      }
  return out;
}

}  // namespace engine
