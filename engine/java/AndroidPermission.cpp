/*
 * Checks and requests permissions through static methods of kPlayerClass; both throw
 * AndroidJavaException if that class is not registered.
 */
#include "engine/java/AndroidPermission.h"

#include "engine/java/AndroidJavaClass.h"

namespace engine {

bool AndroidPermission::HasUserAuthorizedPermission(const std::string& permission) {
  return AndroidJavaClass(kPlayerClass).CallStatic<bool>("hasUserAuthorizedPermission", permission);
}

void AndroidPermission::RequestUserPermissions(const std::vector<std::string>& permissions) {
  AndroidJavaClass player(kPlayerClass);
  // One call per permission, so a throw leaves the later ones unrequested.
  for (const std::string& p : permissions) player.CallStatic("requestUserPermission", p);
}

}  // namespace engine
