/*
 * Builds usage records and forwards them to the SDK recorder once the privacy consent is stored.
 * Event turns a flat argument list into a map and passes it to Record, where the consent check and
 * the bridge call sit.
 */
#include "sdk/SDKUtil.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/Velmo.h"

namespace Korvane {

void SDKUtil::Record(const std::string& path, const std::string& eventName, std::map<std::string, std::string>& paramDic) {
  if (!eventName.empty()) paramDic["event"] = eventName;
  if (engine::PlayerPrefs::GetInt("privacy_policy", 0) != 1) return;
  try {
    Velmo::Velmo::Instance().Usage().record(path, paramDic);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Velmo record error ") + e.what() + " at SDKUtil.Record(" + path + ")");
  }
}

void SDKUtil::Event(const std::string& eventName, const std::vector<std::string>& args) {
  try {
    if (args.size() % 2 != 0) throw std::invalid_argument("the arguments do not pair up as keys and values");
    std::map<std::string, std::string> dictionary;
    // Pairs are read in order and a repeated key keeps its last value: a, 1, a, 2 gives a = 2.
    for (size_t i = 0; i + 1 < args.size(); i += 2) dictionary[args[i]] = args[i + 1];
    Record(PATH, eventName, dictionary);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("SDK Error \n") + e.what());
  }
}

void SDKUtil::HideBanner(const std::string&) {
  if (HideBannerAd) HideBannerAd(0);
}

}  // namespace Korvane
