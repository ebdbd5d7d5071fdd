/*
 * Walks the parts listed by the ManualHostLoader on the same object and runs the chunk-name fill
 * on each. A refused part does not stop the walk; its name is gathered for one error at the end.
 */
#include "destruction/AutoHostLoader.h"

#include "destruction/AutoChildrenLoader.h"
#include "destruction/BlockDestructionBase.h"
#include "destruction/ManualHostLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Quillmoor::Brakka {

ENGINE_COMPONENT(AutoHostLoader);

bool AutoHostLoader::AutoFillChildrenManualArrayLoaders() {
  auto* hostLoader = GetComponent<ManualHostLoader>();
  if (!hostLoader) return false;
  std::string refused;
  for (const auto& ref : hostLoader->FoundReferences) {
    BlockDestructionBase* piece = ref.get();
    // Empty references and parts without an AutoChildrenLoader are passed over and do not count as
    // refused, so the result can be true without a fill.
    auto* auto_ = piece ? piece->GetComponent<AutoChildrenLoader>() : nullptr;
    if (auto_ && !auto_->AutoFillManualArrayLoaderChunkPos())
      refused += (refused.empty() ? "" : ", ") + piece->gameObject().name();
  }
  // Reporting "finished" over refused saves would hide parts left with their old grid.
  if (!refused.empty()) {
    engine::Log::Error("AutoFillChildrenManualArrayLoaders: the grids of " + refused + " were not saved");
    return false;
  }
  engine::Log::Info("============================AutoFillChildrenManualArrayLoaders finished!============================");
  return true;
}

}  // namespace Quillmoor::Brakka
