#pragma once
// Builds the mesh of every voxel chunk of a voxel giant from the chunks' compact data.

#include <optional>
#include <vector>

#include "destruction/VoxelChunkDataMono.h"
#include "destruction/VoxelMeshData.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/voxel/VoxelChunkData.h"

class VoxelChunkDataMesher {
 public:
  struct ChunkAreaCustom {
    engine::Vector3Int min;
    engine::Vector3Int max;
    engine::Vector3 minf() const { return {float(min.x), float(min.y), float(min.z)}; }
    engine::Vector3 maxf() const { return {float(max.x), float(max.y), float(max.z)}; }
    engine::Vector3 centerf() const { return minf() + (maxf() - minf()) * 0.5f; }
  };

  engine::Vector3Int voxelSize;  // not read by the meshing
  engine::Vector3Int chunkSize;  // x is the edge of the (cubic) chunks
  engine::Vector3 localOffset;   // not read by the meshing
  engine::Vector3 importScale{1, 1, 1};
  engine::Vector3 importOffset;
  std::vector<engine::Color> paletteColors;
  std::vector<VoxelChunkDataMono> VoxelChunkDataMonos;      // in chunk-data order
  std::vector<engine::VoxelChunkData> VoxelChunkDatas;      // authoring input, empty once prepared

  // One entry per chunk component, in order. A chunk whose data fails the checks is logged
  // with its name and gets no mesh; the others are unaffected.
  std::vector<std::optional<VoxelMeshData>> DoGenerateMeshes() const;
  std::optional<VoxelMeshData> CreateMeshFromChunkData(const VoxelChunkDataMono& chunkData) const;
  static VoxelMeshData CreateMeshFromData(std::vector<engine::Vector3> vertices, std::vector<std::uint32_t> indices,
                                          std::vector<engine::Color> colors);
  // (importOffset + min) - centre of the chunk's voxel box: importOffset - (chunkSize - 1) / 2.
  engine::Vector3 ChunkOffset(engine::Vector3Int voxelRoot) const;

  // Gives every chunk datum its chunk component, in order, then drops the authoring data.
  void DoAddVoxelChunkDataMono();
};
