#include "sdk/SDKUtil.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace Korvane {

void SDKUtil::Record(const std::string& path, const std::string& eventValue,
                     const std::map<std::string, std::string>& dictionary) {
  if (engine::PlayerPrefs::GetInt("privacy_policy", 0) != 1) return;
  // The usage recorder of the SDK bridge takes it from here once the bridge is in place.
  engine::Log::Info("SDKUtil.Record " + path + "/" + eventValue + " (" + std::to_string(dictionary.size()) +
                    " values)");
}

}  // namespace Korvane
