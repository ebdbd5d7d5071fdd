#pragma once
// Builds the level's track: one segment chosen from the templates by the saved level.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ResourceRef.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Korvane {

class LevelMgr : public engine::Component {
 public:
  int LogicTrackMaxNum = 1;  // forced to 1 at creation
  std::vector<engine::ResourceRef> LevelTemplatesPreset;
  engine::Ref<engine::Transform> TrackRoot;
  std::vector<engine::Ref<engine::GameObject>> TrackSegementInstances;
  std::vector<int> levelIndex;
  int presetLevelCount = 0;

  // levelIndex[i] = offset + min(i, count - 1) for LogicTrackMaxNum segments.
  void GenerateOrderedIndex(std::vector<int>& outLevelIndex, const std::vector<engine::ResourceRef>& templates,
                            int indexOffset) const;
  // Distinct template indexes drawn without replacement (no more than there are templates).
  void GenerateRandomIndex(int randomSeed, std::vector<int>& outLevelIndex,
                           const std::vector<engine::ResourceRef>& templates, int indexOffset) const;

  void Serialize(engine::Fields& f) override;
  void Awake() override;
};

}  // namespace Korvane
