/*
 * Walks the chunk data of the source's mesher, derives each chunk's object name from it, and looks
 * that name up under both roots to carry mesh and material across. It depends on the mesher still
 * holding its authoring data; once that list is emptied, the loop has nothing to copy.
 */
#include "destruction/VoxelChunkObjectChunkReplace.h"

#include <string>
#include <vector>

#include "destruction/VoxelChunkDataMesher.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

ENGINE_COMPONENT(VoxelChunkObjectChunkReplace);

namespace {

// The first object named so under (and including) the root, in hierarchy order, inactive ones too.
engine::GameObject* FindNamed(engine::GameObject& root, const std::string& name) {
  // The object itself is tested before its children, and each child's subtree is searched before
  // the next child, so the first match in hierarchy order wins.
  if (root.name() == name) return &root;
  for (engine::Transform* child : root.transform().children())
    if (engine::GameObject* found = FindNamed(child->gameObject(), name)) return found;
  return nullptr;
}

}  // namespace

void VoxelChunkObjectChunkReplace::Serialize(engine::Fields& f) {
  f("VoxelChunkSrc", VoxelChunkSrc);
  f("VoxelChunkDest", VoxelChunkDest);
}

void VoxelChunkObjectChunkReplace::DoReplaceMeshRenders() {
  engine::GameObject* src = VoxelChunkSrc.get();
  engine::GameObject* dest = VoxelChunkDest.get();
  const VoxelChunkDataMesher* mesher = src ? src->GetComponent<VoxelChunkDataMesher>() : nullptr;
  // Without both objects and a mesher on the source nothing is changed, and nothing is logged
  // either.
  if (!src || !dest || !mesher) return;
  for (const engine::VoxelChunkData& datum : mesher->VoxelChunkDatas) {
    const std::string name = engine::VoxelChunkName(datum.GetChunkIndex(mesher->chunkSize));
    engine::GameObject* from = FindNamed(*src, name);
    engine::GameObject* to = FindNamed(*dest, name);
    const auto* fromRenderer = from ? from->GetComponent<engine::MeshRenderer>() : nullptr;
    // A source object that exists but has no renderer counts as missing; if both sides fail, the
    // warning names the source.
    if (!fromRenderer || !to) {
      engine::Log::Warning("VoxelChunkObjectChunkReplace: chunk \"" + name + "\" is missing on the " +
                           (!fromRenderer ? "source" : "destination") + "; skipped");
      continue;
    }
    auto* toFilter = to->GetComponent<engine::MeshFilter>();
    if (!toFilter) toFilter = to->AddComponent<engine::MeshFilter>();
    const auto* fromFilter = from->GetComponent<engine::MeshFilter>();
    // Both filters then point to the same mesh. A source without a filter clears the destination's
    // mesh.
    toFilter->sharedMesh = fromFilter ? fromFilter->sharedMesh : nullptr;
    auto* toRenderer = to->GetComponent<engine::MeshRenderer>();
    if (!toRenderer) toRenderer = to->AddComponent<engine::MeshRenderer>();
    toRenderer->set_sharedMaterial(fromRenderer->sharedMaterial());
    toRenderer->shadowCastingMode = engine::ShadowCastingMode::Off;
  }
  engine::Log::Info("VoxelChunkObjectChunkReplace Succeed");
}
