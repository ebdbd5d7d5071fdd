#pragma once
// Splits a voxel model into cubic chunks of compact visible-voxel data, one chunk object each.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/voxel/VoxFile.h"
#include "engine/voxel/VoxelChunkData.h"

namespace engine {

struct VoxelImportSettings {
  int chunkSize = 16;       // edge of the cubic chunks, 1..255
  float voxelScale = 1.0f;  // world size of one voxel, > 0
};

// A chunk object as the import places it under the model's root.
struct VoxelChunkObject {
  std::string name;       // VoxelChunkName of the chunk index
  Vector3 localPosition;  // the chunk's centre relative to the root
};

struct VoxelImport {
  Vector3Int voxelSize;   // model size in game axes (y up)
  Vector3Int chunkSize;   // the same edge on every axis
  Vector3 localOffset;    // in voxels: centres the model on x and z and stands it on y = 0
  Vector3 importScale;
  Vector3 importOffset;   // (0, 0, 0): the chunk positions carry the placement
  std::vector<Color> paletteColors;         // indexed by VoxelCompress::palette
  std::vector<VoxelChunkData> chunkDatas;   // chunks holding voxels, by chunk x, then y, then z
  std::vector<VoxelChunkObject> chunkObjects;  // parallel to chunkDatas
};

class VoxelChunkImporter {
 public:
  // The file's z-up axes become y-up (file y is game z). A face is visible when the neighbouring
  // cell is empty or lies in another chunk, so every chunk is closed on its own when it breaks off;
  // voxels with no visible face are left out. Bad arguments log an error and answer nullopt.
  static std::optional<VoxelImport> Import(const VoxFile& file, std::size_t modelIndex,
                                           VoxelImportSettings settings);
};

}  // namespace engine
