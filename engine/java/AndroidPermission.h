#pragma once
// The platform's runtime-permission facility: ask whether a permission is granted, and
// request permissions (the answer is not waited for).
#include <string>
#include <vector>

namespace engine {

class AndroidPermission {
 public:
  static constexpr const char* kPlayerClass = "com.molvar.player.MolvarPermission";
  static bool HasUserAuthorizedPermission(const std::string& permission);
  static void RequestUserPermissions(const std::vector<std::string>& permissions);
};

}  // namespace engine
