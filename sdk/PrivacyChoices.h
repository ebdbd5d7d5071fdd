#pragma once
// The player's personalised-advert and personalised-push choices (stored, on by default),
// and passing them to the SDK, which otherwise would never hear of them.
namespace Korvane {

class PrivacyChoices {
 public:
  static constexpr const char* IsOpenPersonalAdKey = "OpenPersonalAdKey";
  static constexpr const char* IsOpenPersonalPushKey = "OpenPersonalPushKey";

  // The stored switch, 1 (on) when missing; any other stored value than 1 reads as off.
  static bool PersonalAds();
  static bool PersonalPush();
  // Tells the SDK both choices; a failure is logged and changes nothing else.
  static void PassToSdk();
};

}  // namespace Korvane
