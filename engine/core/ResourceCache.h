#pragma once
// The per-runtime cache behind Resources, and its pending unused-resource releases.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/RuntimeService.h"

namespace engine {

class ResourceCache : public RuntimeService {
 public:
  // Resources of every kind (texts, templates, materials, meshes, ...) by kind and file, with
  // the path they were loaded by, so authoring can write the reference back.
  struct Asset {
    std::shared_ptr<void> asset;
    std::string path;
  };
  std::unordered_map<std::string, Asset> assets;

  // Drops entries that only the cache holds; answers how many went.
  size_t FreeUnused();
  void QueueRelease(AsyncOperation operation) { releases_.push_back(std::move(operation)); }
  void OnUpdate() override;

 private:
  std::vector<AsyncOperation> releases_;
};

}  // namespace engine
