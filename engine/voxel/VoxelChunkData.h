#pragma once
// The compact data of one voxel chunk: its visible voxels and where the chunk sits in the model.

#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/voxel/VoxelCompress.h"

namespace engine {

struct VoxelChunkData {
  std::vector<VoxelCompress> voxels;
  Vector3Int voxelRoot;  // model voxel coordinate of the chunk's first voxel

  // voxelRoot / chunkSize per axis, truncating toward zero. A non-positive chunk-size
  // component gives 0 on that axis and logs an error (it would divide by zero).
  Vector3Int GetChunkIndex(Vector3Int chunkSize) const;
};

// The name a chunk object carries: "x, y, z" of its chunk index.
std::string VoxelChunkName(Vector3Int chunkIndex);

}  // namespace engine
