#pragma once
// Builds a level's giant from its description: voxels cut into chunk blocks per body part, the
// parts' grids filled by the authoring loaders, the host with its registry and branch strings,
// the collapse rule, weak-point markers, the voxel mesher and the giant's own components.
//
//   "giant": {"name": "Kong", "position": [0, 0, 140], "yaw": 0, "voxelSize": 0.4, "chunkSize": 4,
//     "shapeUnit": 0.3,                      metres per shape coordinate (default: one voxel)
//     "palette": {...}, "shapes": [...] or "vox": {...}           (see VoxelFigure)
//     "parts": [{"name": "Body", "dir": "Positive_Y"},            the first part is the root
//               {"name": "Head", "parent": "Body", "dir": "Positive_Y", "health": 1,
//                "disintegrate": false, "destructible": true, "destroyOnSleep": false,
//                "under": "ArmPivot"}],                          (an object of the giant it hangs under)
//     "disintegrate": false, "collapse": [["LegL", "LegR"]],
//     "weakPoints": [{"part": "Head"}, {"min": [...], "max": [...]}], "weakColor": [1, 0, 0],
//     "components": [{"type": "Kong", "fields": {"Head": "@Head"}}], "objects": [...]}

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tools/giantgen/JsonFields.h"
#include "tools/giantgen/SceneObjects.h"

namespace Quillmoor::Brakka {
class BlockDestructionHost;
}

namespace giantgen {

struct BuiltGiant {
  engine::GameObject* root = nullptr;
  Quillmoor::Brakka::BlockDestructionHost* host = nullptr;
  int blockCount = 0;
  engine::Vector3 boundsMin, boundsMax;  // world box of its voxels
};

class GiantBuilder {
 public:
  // `seed` makes the parts' IDs (the scene's name: each level gets its own).
  static BuiltGiant Build(SceneObjects& scene, const JsonFields& giant, const std::string& folder,
                          const std::string& seed);
};

}  // namespace giantgen
