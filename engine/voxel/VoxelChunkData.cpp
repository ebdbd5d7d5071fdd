/*
 * Maps a chunk's root voxel to its chunk index and formats an index as a name: with chunks of 16,
 * the root (32, 0, 16) gives the index (2, 0, 1) and the name "2, 0, 1".
 */
#include "engine/voxel/VoxelChunkData.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

int DivideAxis(int root, int size, const char* axis) {
  if (size <= 0) {
    Log::Error(std::string("VoxelChunkData: chunk size on ") + axis + " is " + std::to_string(size) +
               ", chunk index taken as 0");
    return 0;
  }
  return root / size;  // size >= 1, so no overflow
}

}  // namespace

Vector3Int VoxelChunkData::GetChunkIndex(Vector3Int chunkSize) const {
  return {DivideAxis(voxelRoot.x, chunkSize.x, "x"), DivideAxis(voxelRoot.y, chunkSize.y, "y"),
          DivideAxis(voxelRoot.z, chunkSize.z, "z")};
}

std::string VoxelChunkName(Vector3Int chunkIndex) {
  return std::to_string(chunkIndex.x) + ", " + std::to_string(chunkIndex.y) + ", " + std::to_string(chunkIndex.z);
}

}  // namespace engine
