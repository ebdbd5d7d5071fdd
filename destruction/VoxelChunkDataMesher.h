#pragma once
// Builds the mesh of every voxel chunk of a voxel giant from the chunks' compact data.

#include <optional>
#include <vector>

#include "destruction/VoxelChunkDataMono.h"
#include "destruction/VoxelMeshData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/math/Vector3.h"
#include "engine/voxel/VoxelChunkData.h"

class VoxelChunkDataMesher : public engine::Component {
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
  std::vector<engine::Ref<VoxelChunkDataMono>> VoxelChunkDataMonos;  // in chunk-data order
  std::vector<engine::VoxelChunkData> VoxelChunkDatas;  // authoring input, empty once prepared
  std::string shaderTemplate = "VoxelChunk";

  // Gives every chunk object its mesh and a renderer with a material of its own, without
  // shadows. A chunk whose data fails the checks is logged with its name and gets no mesh;
  // the others are unaffected.
  void DoGenerateMeshes();
  // The meshes DoGenerateMeshes attaches, one entry per chunk component (none for a missing or
  // refused chunk), without touching the chunk objects.
  std::vector<std::optional<VoxelMeshData>> BuildMeshes() const;
  std::optional<VoxelMeshData> CreateMeshFromChunkData(const VoxelChunkDataMono& chunkData) const;
  static VoxelMeshData CreateMeshFromData(std::vector<engine::Vector3> vertices, std::vector<std::uint32_t> indices,
                                          std::vector<engine::Color> colors);
  // The renderer's mesh of the arrays.
  static engine::MeshPtr ToMesh(const VoxelMeshData& data);
  // (importOffset + min) - centre of the chunk's voxel box: importOffset - (chunkSize - 1) / 2.
  engine::Vector3 ChunkOffset(engine::Vector3Int voxelRoot) const;

  // Gives every object under this one (itself and inactive ones included) that is named after
  // a chunk datum a fresh chunk component with that datum, then drops the authoring data.
  void DoAddVoxelChunkDataMono();
  // Takes the meshes and renderers off every chunk object under this one (inactive ones
  // included), so they carry only their compact data and are meshed when the level starts.
  // (Our import makes no chunk component of its own, so there is none to take off.)
  void DoClearAllTempData();

  void Serialize(engine::Fields& f) override;
  void Awake() override;
};
