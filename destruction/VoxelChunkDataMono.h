#pragma once
// The compact voxel data a chunk object keeps; its mesh is built from it when the level starts.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/voxel/VoxelChunkData.h"

class VoxelChunkDataMono : public engine::Component {
 public:
  std::vector<engine::VoxelCompress> voxels;
  engine::Vector3Int voxelRoot;

  // Takes its own copy of the datum's voxels.
  void Set(const engine::VoxelChunkData& chunkData) {
    voxelRoot = chunkData.voxelRoot;
    voxels = chunkData.voxels;
  }

  // Voxels are stored as five numbers each (x, y, z, palette, visible).
  void Serialize(engine::Fields& f) override;
};
