#pragma once
// Load-time profiles: named measurements of real time from a begin to an end, each handed
// to a callback.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Korvane {

class GameProfileManager {
 public:
  enum class ProfileTag : std::int32_t {
    FirstBoost2PrivacyPolicy = 0,
    PrivacyPolicy2Level_1 = 1,
    FirstBoost2Level_1 = 2,
    To_Level_ = 3,
    Count = 4,
  };
  static constexpr std::array<std::string_view, 4> ProfileTagStrs = {
      "FirstBoost2PrivacyPolicy", "PrivacyPolicy2Level_1", "FirstBoost2Level_1", "To_Level_"};

  using FinishedAction = std::function<void(const std::string&, float)>;

  struct ProfileStruct {
    float beginTime = 0;
    std::int32_t toLevelIndex = -1;
    bool isLevelReload = false;
    FinishedAction finished;

    void Init() {
      finished = nullptr;
      isLevelReload = false;
    }
  };

  // On a first launch (the saved SavedFristEnterGame is 1), begins the first-boot profiles.
  void OnInit(bool isFirstEnterGame);

  static void ProfileBegin(ProfileTag profileTag, float time, FinishedAction finishedAction);
  static void ProfileBegin(ProfileTag profileTag, float time, FinishedAction finishedAction,
                           std::int32_t toLevelIndex, bool isLevelReload);
  // Reports the profile's text and the real seconds since its begin; nothing when idle.
  static void ProfileEnd(ProfileTag profileTag);
  static ProfileStruct& GetInitProfile(ProfileTag profileTag);
  static void DefaultProfileCallback(const std::string& profileStr, float profileTime);

  // Whether a profile of the tag is running.
  static bool IsRunning(ProfileTag profileTag);

 private:
  static size_t Slot(ProfileTag tag) { return static_cast<size_t>(tag); }

  static std::array<ProfileStruct, 4> ProfilePreset;
  static std::array<ProfileStruct*, 4> ProfileRuntime;
};

}  // namespace Korvane
