/*
 * Turns the visual level into a track segment and instantiates it under this object. Awake
 * registers with GameLogic, builds a list of template indexes, wraps them into the preset range,
 * then loads and places the matching templates. The index generators write plain offset indexes
 * and leave the wrapping to Awake.
 */
#include "play/LevelMgr.h"

#include <algorithm>
#include <string>

#include "core/flow/GameLogicCommunicationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/system/RandomSource.h"
#include "play/GameLogic.h"

namespace Korvane {

ENGINE_COMPONENT(LevelMgr);

void LevelMgr::Serialize(engine::Fields& f) {
  f("LogicTrackMaxNum", LogicTrackMaxNum);
  f("LevelTemplatesPreset", LevelTemplatesPreset);
}

void LevelMgr::GenerateOrderedIndex(std::vector<int>& out, const std::vector<engine::ResourceRef>& templates,
                                    int indexOffset) const {
  out.assign(static_cast<std::size_t>(std::max(LogicTrackMaxNum, 0)), indexOffset);
  // Slots beyond the last template repeat it: 4 slots, 2 templates and offset 5 give 5, 6, 6, 6.
  // With no templates the clamp at 0 leaves the plain offset.
  const int last = std::max(static_cast<int>(templates.size()) - 1, 0);
  for (int i = 0; i < static_cast<int>(out.size()); ++i) out[static_cast<std::size_t>(i)] = indexOffset + std::min(i, last);
}

void LevelMgr::GenerateRandomIndex(int randomSeed, std::vector<int>& out,
                                   const std::vector<engine::ResourceRef>& templates, int indexOffset) const {
  engine::Random::InitState(randomSeed);
  std::vector<int> left(templates.size());
  for (std::size_t i = 0; i < left.size(); ++i) left[i] = static_cast<int>(i);
  out.clear();
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(LogicTrackMaxNum, 0)), left.size());
  for (std::size_t i = 0; i < count; ++i) {
    const int pick = engine::Random::Range(0, static_cast<int>(left.size()));
    out.push_back(indexOffset + left[static_cast<std::size_t>(pick)]);
    left.erase(left.begin() + pick);
  }
}

void LevelMgr::Awake() {
  TrackRoot = &transform();
  // Overrides any earlier value before the indexes are built, so levelIndex gets one entry, equal
  // to the visual level.
  LogicTrackMaxNum = 1;
  presetLevelCount = static_cast<int>(LevelTemplatesPreset.size());
  if (GameLogic* logic = GameLogic::Instance()) logic->levelMgr = this;
  // Leaving here also keeps the modulo below from dividing by zero.
  if (presetLevelCount == 0) {
    engine::Log::Error("LevelMgr: no track templates, the level has no track");
    return;
  }
  GenerateOrderedIndex(levelIndex, LevelTemplatesPreset, GameLogicCommunicationManager::GetVisualLevel());
  TrackSegementInstances.assign(levelIndex.size(), nullptr);
  for (std::size_t i = 0; i < levelIndex.size(); ++i) {
    int index = levelIndex[i];
    // Levels past the last template start over: with 5 templates, level 7 uses index 2. The second
    // modulo handles negatives, as -1 % 5 is -1 in C++ and becomes 4.
    if (index < 0 || index >= presetLevelCount) index = ((index % presetLevelCount) + presetLevelCount) % presetLevelCount;
    const engine::ResourceRef& ref = LevelTemplatesPreset[static_cast<std::size_t>(index)];
    const engine::Template t = engine::Resources::LoadTemplate(ref);
    if (!t) {
      engine::Log::Error("LevelMgr: no track template at \"" + ref.path + "\"");
      continue;
    }
    TrackSegementInstances[i] = engine::Instantiate(t, TrackRoot.get());
  }
}

}  // namespace Korvane
