/*
 * Reads two stored switches, adverts and push, and hands their current values to the Java side
 * through static calls.
 */
#include "sdk/PrivacyChoices.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/java/AndroidJavaClass.h"
#include "engine/storage/PlayerPrefs.h"

namespace Korvane {

bool PrivacyChoices::PersonalAds() { return engine::PlayerPrefs::GetInt(IsOpenPersonalAdKey, 1) == 1; }
bool PrivacyChoices::PersonalPush() { return engine::PlayerPrefs::GetInt(IsOpenPersonalPushKey, 1) == 1; }

void PrivacyChoices::PassToSdk() {
  // One try covers the class lookup and both calls, so if the first setter throws, the second is
  // not attempted.
  try {
    engine::AndroidJavaClass sdk("com.wenfold.business.dastra");
    sdk.CallStatic("setPersonalizedAdsEnabled", PersonalAds());
    sdk.CallStatic("setPersonalizedPushEnabled", PersonalPush());
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("PrivacyChoices: the SDK did not take the privacy choices: ") + e.what());
  }
}

}  // namespace Korvane
