#pragma once
// Authoring tool: copies the chunk meshes and materials of one voxel import onto the chunk
// objects of another, matched by chunk name.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class VoxelChunkObjectChunkReplace : public engine::Component {
 public:
  engine::Ref<engine::GameObject> VoxelChunkSrc;   // carries the VoxelChunkDataMesher and its chunk data
  engine::Ref<engine::GameObject> VoxelChunkDest;

  // For each chunk datum of the source's mesher, the first object of that name under the
  // source gives its mesh and its renderer's material to the first of that name under the
  // destination, without shadows. A name missing on either side is logged and skipped.
  void DoReplaceMeshRenders();

  void Serialize(engine::Fields& f) override;
};
