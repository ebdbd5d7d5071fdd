#pragma once
// An authored reference to a resource by its path under the resources folder, without
// extension ("Prefabs/Cars/Car01"); load it with the Resources functions.

#include <string>

namespace engine {

struct ResourceRef {
  std::string path;

  bool empty() const { return path.empty(); }
  explicit operator bool() const { return !path.empty(); }
  bool operator==(const ResourceRef&) const = default;
};

}  // namespace engine
