#include "engine/core/ResourceCache.h"

#include "engine/core/SceneDocument.h"

namespace engine {

size_t ResourceCache::FreeUnused() {
  size_t before = texts.size() + templates.size() + assets.size();
  std::erase_if(texts, [](const auto& e) { return e.second.use_count() == 1; });
  std::erase_if(templates, [](const auto& e) { return e.second.use_count() == 1; });
  std::erase_if(assets, [](const auto& e) { return e.second.asset.use_count() == 1; });
  return before - texts.size() - templates.size() - assets.size();
}

void ResourceCache::OnUpdate() {
  if (releases_.empty()) return;
  auto due = std::move(releases_);
  releases_.clear();
  FreeUnused();
  for (AsyncOperation& op : due) op.Finish();
}

}  // namespace engine
