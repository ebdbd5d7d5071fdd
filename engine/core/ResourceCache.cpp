/*
 * Removes assets that only the cache still holds, with one sweep per update answering all queued
 * requests.
 */
#include "engine/core/ResourceCache.h"

namespace engine {

size_t ResourceCache::FreeUnused() {
  size_t before = assets.size();
  std::erase_if(assets, [](const auto& e) { return e.second.asset.use_count() == 1; });
  return before - assets.size();
}

void ResourceCache::OnUpdate() {
  if (releases_.empty()) return;
  // Emptied before Finish runs, so requests queued meanwhile wait for the next update.
  auto due = std::move(releases_);
  releases_.clear();
  FreeUnused();
  for (AsyncOperation& op : due) op.Finish();
}

}  // namespace engine
