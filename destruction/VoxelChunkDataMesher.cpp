/*
 * Turns compact voxel lists into render meshes, one per chunk component, when the object awakes.
 * BuildMeshes checks and meshes each chunk without touching the scene, and DoGenerateMeshes then
 * attaches the results, pairing them by index. Two authoring steps prepare this:
 * DoAddVoxelChunkDataMono moves the raw chunk data into components on the named objects, and
 * DoClearAllTempData strips the meshes and renderers that would otherwise be there already at
 * start.
 */
#include "destruction/VoxelChunkDataMesher.h"

#include <algorithm>
#include <array>
#include <bit>

#include "destruction/VoxelChunkValidation.h"
#include "destruction/VoxelGreedyMesher.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

using Cubrell::FaceDirection;
using engine::Vector3;
using engine::VoxelCompress;

ENGINE_COMPONENT(VoxelChunkDataMesher);

namespace {

// Faces in a six-bit visibility mask (a table: a popcount call per voxel showed in profiles).
constexpr auto kFaceCount = [] {
  // Indexed by the mask itself: 0b000101 has two visible faces, so entry 5 holds 2.
  std::array<std::uint8_t, 64> n{};
  for (unsigned m = 0; m < 64; ++m) n[m] = static_cast<std::uint8_t>(std::popcount(m));
  return n;
}();

}  // namespace

// VoxelChunkDatas is not among the fields: the voxels are kept by the chunk components, which
// VoxelChunkDataMonos refers to.
void VoxelChunkDataMesher::Serialize(engine::Fields& f) {
  f("voxelSize", voxelSize);
  f("chunkSize", chunkSize);
  f("localOffset", localOffset);
  f("importScale", importScale);
  f("importOffset", importOffset);
  f("paletteColors", paletteColors);
  f("VoxelChunkDataMonos", VoxelChunkDataMonos);
  f("shaderTemplate", shaderTemplate);
}

void VoxelChunkDataMesher::Awake() { DoGenerateMeshes(); }

std::vector<std::optional<VoxelMeshData>> VoxelChunkDataMesher::BuildMeshes() const {
  std::vector<std::optional<VoxelMeshData>> meshes;
  meshes.reserve(VoxelChunkDataMonos.size());
  for (const auto& ref : VoxelChunkDataMonos) {
    const VoxelChunkDataMono* chunk = ref.get();
    // A missing chunk still takes an entry, since DoGenerateMeshes uses the same index for both
    // lists.
    meshes.push_back(chunk ? CreateMeshFromChunkData(*chunk) : std::nullopt);
  }
  return meshes;
}

void VoxelChunkDataMesher::DoGenerateMeshes() {
  std::vector<std::optional<VoxelMeshData>> meshes = BuildMeshes();
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    VoxelChunkDataMono* chunk = VoxelChunkDataMonos[i].get();
    const std::optional<VoxelMeshData>& data = meshes[i];
    if (!chunk || !data) continue;
    engine::GameObject& object = chunk->gameObject();
    // Components are added without looking for old ones, so a chunk object must carry neither a
    // filter nor a renderer here, and a second call would add another pair.
    object.AddComponent<engine::MeshFilter>()->sharedMesh = ToMesh(*data);
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->set_sharedMaterial(std::make_shared<engine::Material>(shaderTemplate));
    renderer->shadowCastingMode = engine::ShadowCastingMode::Off;
  }
}

engine::MeshPtr VoxelChunkDataMesher::ToMesh(const VoxelMeshData& data) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(data.vertices);
  mesh->SetColors(data.colors);
  mesh->SetTriangles(data.indices);
  // The bounds are worked out again from the vertices; boundsMin and boundsMax of the data are not
  // handed over.
  mesh->RecalculateBounds();
  mesh->SetNormals(data.normals);
  return mesh;
}

// The root cancels out, so every chunk of a giant gets the same offset. With edge 16, root 32 and
// importOffset 0 on an axis, the area runs from 32 to 47, its centre is 39.5, and the result is 32
// - 39.5 = -7.5.
Vector3 VoxelChunkDataMesher::ChunkOffset(engine::Vector3Int voxelRoot) const {
  // Size less one first: a chunk that ends at the top of the int range must not overflow on the way.
  ChunkAreaCustom area{voxelRoot, voxelRoot + (chunkSize - engine::Vector3Int{1, 1, 1})};
  return (importOffset + area.minf()) - area.centerf();
}

// Placement is checked before any voxel is looked at. The faces are then counted to reserve room,
// added to the mesher one by one, and flushed into the mesh only if nothing was refused; otherwise
// the fault is logged and the partly filled mesher is dropped.
std::optional<VoxelMeshData> VoxelChunkDataMesher::CreateMeshFromChunkData(const VoxelChunkDataMono& chunkData) const {
  const int edge = chunkSize.x;
  std::string fault = FindVoxelChunkPlacementFault(chunkSize, chunkData.voxelRoot);
  if (fault.empty() && (edge < 1 || edge > 255)) fault = FindVoxelChunkFault(chunkData.voxels, edge, paletteColors.size());
  Cubrell::CubrellGreedyMesherPalette mesher(edge);
  if (fault.empty()) {
    std::size_t faces = 0;
    // The mask keeps the index below 64, the table's size, even if other bits of visible are set.
    for (const VoxelCompress& v : chunkData.voxels) faces += kFaceCount[v.visible & VoxelCompress::kAllFaces];
    mesher.Reserve(faces);
    // The checks in one pass with the adds (the mesher refuses a slice past its room); on a
    // fault the checks run again to say which voxel and why.
    bool refused = false;
    for (const VoxelCompress& v : chunkData.voxels) {
      const std::uint8_t m = v.visible;
      // Assigned afresh for each voxel; an earlier refusal is not lost, because the loop breaks at
      // the first one.
      refused = v.palette >= paletteColors.size() || v.x >= edge || v.y >= edge || v.z >= edge;
      if (m & VoxelCompress::kBack) refused |= !mesher.AddQuad(FaceDirection::Back, v.x, v.y, v.z, v.palette);
      if (m & VoxelCompress::kForward) refused |= !mesher.AddQuad(FaceDirection::Forward, v.x, v.y, v.z, v.palette);
      // The third coordinate passed is the slice across the face's axis: z for back and forward, x
      // for left and right, y for top and bottom. A voxel at (1, 2, 3) goes in as (1, 2, 3) for
      // Back, (3, 2, 1) for Left and (1, 3, 2) for Top. FindVoxelChunkFault counts faces by the
      // same slices, so the two must change together.
      if (m & VoxelCompress::kLeft) refused |= !mesher.AddQuad(FaceDirection::Left, v.z, v.y, v.x, v.palette);
      if (m & VoxelCompress::kRight) refused |= !mesher.AddQuad(FaceDirection::Right, v.z, v.y, v.x, v.palette);
      if (m & VoxelCompress::kTop) refused |= !mesher.AddQuad(FaceDirection::Top, v.x, v.z, v.y, v.palette);
      if (m & VoxelCompress::kBottom) refused |= !mesher.AddQuad(FaceDirection::Bottom, v.x, v.z, v.y, v.palette);
      if (refused) break;
    }
    if (refused) {
      fault = FindVoxelChunkFault(chunkData.voxels, edge, paletteColors.size());
      // Keeps a refusal from passing as success when the second run of the checks finds nothing to
      // name.
      if (fault.empty()) fault = "a face the mesher refused";
    }
  }
  if (!fault.empty()) {
    engine::Log::Error("VoxelChunkDataMesher: chunk \"" +
                       engine::VoxelChunkName(engine::VoxelChunkData{{}, chunkData.voxelRoot}.GetChunkIndex(chunkSize)) +
                       "\" skipped: " + fault);
    return std::nullopt;
  }

  // What CreateMeshFromData would compute, made knowing the layout: four unshared vertices per
  // rectangle, which all take its flat normal. The palettes were checked with the adds.
  VoxelMeshData mesh;
  mesher.FlushMesh(mesh, paletteColors, importScale, ChunkOffset(chunkData.voxelRoot));
  return mesh;
}

// Works for any triangle list, including one whose triangles share vertices. The arrays are taken
// over as they are, and bounds and normals are derived from them; without vertices the bounds keep
// their defaults.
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
  // One or two indices left over at the end form no triangle and are passed over.
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    // A triangle that points past the vertices adds nothing to the normals, though its indices
    // stay in the mesh.
    if (a >= count || b >= count || c >= count) continue;
    // The cross product is left unnormalised, so larger triangles weigh more: edges (2, 0, 0) and
    // (0, 3, 0) give length 6, twice the area of 3.
    const Vector3 n = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    mesh.normals[a] += n;
    mesh.normals[b] += n;
    mesh.normals[c] += n;
  }
  for (Vector3& n : mesh.normals) n.Normalize();
  return mesh;
}

void VoxelChunkDataMesher::DoAddVoxelChunkDataMono() {
  // One empty entry per datum; a datum that no object is named after keeps it, and BuildMeshes
  // then yields no mesh there.
  VoxelChunkDataMonos.assign(VoxelChunkDatas.size(), nullptr);
  std::vector<std::string> names;
  names.reserve(VoxelChunkDatas.size());
  for (const engine::VoxelChunkData& datum : VoxelChunkDatas)
    names.push_back(engine::VoxelChunkName(datum.GetChunkIndex(chunkSize)));
  // Hierarchy order, this object first, inactive objects included.
  std::vector<engine::Transform*> pending{&transform()};
  while (!pending.empty()) {
    engine::Transform* t = pending.back();
    pending.pop_back();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (t->gameObject().name() != names[i]) continue;
      // Removed at once, so that preparing the same objects again does not leave two chunk
      // components on one of them.
      if (auto* old = t->gameObject().GetComponent<VoxelChunkDataMono>()) engine::DestroyImmediate(old);
      auto* chunk = t->gameObject().AddComponent<VoxelChunkDataMono>();
      chunk->Set(VoxelChunkDatas[i]);
      // If several objects bear the same name, each gets a component, but the list keeps the last
      // one visited.
      VoxelChunkDataMonos[i] = chunk;
    }
    const auto& children = t->children();
    // Pushed in reverse because the stack hands out the last entry first: for children A and B, A
    // and all below it are visited before B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
  }
  // The components hold their own copies by now. DoReplaceMeshRenders on
  // VoxelChunkObjectChunkReplace reads this list, so it has to run before this step.
  VoxelChunkDatas.clear();
}

void VoxelChunkDataMesher::DoClearAllTempData() {
  // Chunk objects are recognised by their component, so DoAddVoxelChunkDataMono comes first; an
  // object without one keeps its mesh and renderer.
  for (VoxelChunkDataMono* chunk : gameObject().GetComponentsInChildren<VoxelChunkDataMono>(true)) {
    engine::GameObject& object = chunk->gameObject();
    if (auto* filter = object.GetComponent<engine::MeshFilter>()) engine::DestroyImmediate(filter);
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>()) engine::DestroyImmediate(renderer);
  }
}
