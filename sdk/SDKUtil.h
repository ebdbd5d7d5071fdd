#pragma once
// The single consent-gated door to the usage recorder.

#include <map>
#include <string>

namespace Korvane {

class SDKUtil {
 public:
  SDKUtil() = delete;

  // Dropped until the player has agreed to the privacy policy ("privacy_policy" = 1).
  static void Record(const std::string& path, const std::string& eventValue,
                     const std::map<std::string, std::string>& dictionary);
};

}  // namespace Korvane
