#include "destruction/VoxelChunkDataMesher.h"

#include <algorithm>

#include "destruction/VoxelChunkValidation.h"
#include "destruction/VoxelGreedyMesher.h"
#include "engine/core/Log.h"

using Cubrell::FaceDirection;
using engine::Vector3;
using engine::VoxelCompress;

std::vector<std::optional<VoxelMeshData>> VoxelChunkDataMesher::DoGenerateMeshes() const {
  std::vector<std::optional<VoxelMeshData>> meshes;
  meshes.reserve(VoxelChunkDataMonos.size());
  for (const VoxelChunkDataMono& chunk : VoxelChunkDataMonos) meshes.push_back(CreateMeshFromChunkData(chunk));
  return meshes;
}

Vector3 VoxelChunkDataMesher::ChunkOffset(engine::Vector3Int voxelRoot) const {
  ChunkAreaCustom area{voxelRoot, voxelRoot + chunkSize - engine::Vector3Int{1, 1, 1}};
  return (importOffset + area.minf()) - area.centerf();
}

std::optional<VoxelMeshData> VoxelChunkDataMesher::CreateMeshFromChunkData(const VoxelChunkDataMono& chunkData) const {
  const int edge = chunkSize.x;
  if (std::string fault = FindVoxelChunkFault(chunkData.voxels, edge, paletteColors.size()); !fault.empty()) {
    engine::Log::Error("VoxelChunkDataMesher: chunk \"" +
                       engine::VoxelChunkName(engine::VoxelChunkData{{}, chunkData.voxelRoot}.GetChunkIndex(chunkSize)) +
                       "\" skipped: " + fault);
    return std::nullopt;
  }

  Cubrell::CubrellGreedyMesherPalette mesher(edge);
  std::size_t faces = 0;
  for (const VoxelCompress& v : chunkData.voxels)
    for (unsigned m = v.visible & VoxelCompress::kAllFaces; m != 0; m &= m - 1) ++faces;
  mesher.Reserve(faces);
  for (const VoxelCompress& v : chunkData.voxels) {
    const std::uint8_t m = v.visible;
    if (m & VoxelCompress::kBack) mesher.AddQuad(FaceDirection::Back, v.x, v.y, v.z, v.palette);
    if (m & VoxelCompress::kForward) mesher.AddQuad(FaceDirection::Forward, v.x, v.y, v.z, v.palette);
    if (m & VoxelCompress::kLeft) mesher.AddQuad(FaceDirection::Left, v.z, v.y, v.x, v.palette);
    if (m & VoxelCompress::kRight) mesher.AddQuad(FaceDirection::Right, v.z, v.y, v.x, v.palette);
    if (m & VoxelCompress::kTop) mesher.AddQuad(FaceDirection::Top, v.x, v.z, v.y, v.palette);
    if (m & VoxelCompress::kBottom) mesher.AddQuad(FaceDirection::Bottom, v.x, v.z, v.y, v.palette);
  }

  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<int> palettes;
  mesher.FlushTriangles(vertices, indices, palettes, importScale, ChunkOffset(chunkData.voxelRoot));

  std::vector<engine::Color> colors;
  colors.reserve(palettes.size());
  for (int p : palettes) colors.push_back(paletteColors[static_cast<std::size_t>(p)]);  // checked above
  return CreateMeshFromData(std::move(vertices), std::move(indices), std::move(colors));
}

VoxelMeshData VoxelChunkDataMesher::CreateMeshFromData(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices,
                                                       std::vector<engine::Color> colors) {
  VoxelMeshData mesh;
  mesh.vertices = std::move(vertices);
  mesh.indices = std::move(indices);
  mesh.colors = std::move(colors);
  if (!mesh.vertices.empty()) {
    mesh.boundsMin = mesh.boundsMax = mesh.vertices.front();
    for (const Vector3& v : mesh.vertices) {
      mesh.boundsMin = Vector3::Min(mesh.boundsMin, v);
      mesh.boundsMax = Vector3::Max(mesh.boundsMax, v);
    }
  }
  // Sum of the triangle normals at each vertex, then normalised.
  mesh.normals.assign(mesh.vertices.size(), Vector3{});
  const std::size_t count = mesh.vertices.size();
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    if (a >= count || b >= count || c >= count) continue;
    const Vector3 n = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    mesh.normals[a] += n;
    mesh.normals[b] += n;
    mesh.normals[c] += n;
  }
  for (Vector3& n : mesh.normals) n.Normalize();
  return mesh;
}

void VoxelChunkDataMesher::DoAddVoxelChunkDataMono() {
  VoxelChunkDataMonos.assign(VoxelChunkDatas.size(), VoxelChunkDataMono{});
  for (std::size_t i = 0; i < VoxelChunkDatas.size(); ++i) VoxelChunkDataMonos[i].Set(VoxelChunkDatas[i]);
  VoxelChunkDatas.clear();
}
