#pragma once
// The game's A/B-test vocabulary over the SDK bridge (diversions, parameter texts, result
// indexes) and the level flow's reporting hooks, which send nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/ABTest_DIV.h"

namespace Korvane {

class KorvaneSDKManager {
 public:
  KorvaneSDKManager() = delete;

  static std::string_view DivName(ABTest_DIV div);
  static std::string_view ParamName(ABTest_DIV_Param param);

  static void TriggerDiversion(ABTest_DIV div);
  // The remote text of the parameter, empty when the SDK has none; div is not consulted.
  static std::string GetABTestResultStr(ABTest_DIV div, ABTest_DIV_Param param);
  // The result index of a parameter text; -1 when it matches no result name or the test is
  // unknown.
  static std::int32_t GetABTestResult(ABTest_DIV_Param param, std::string_view strResult);
  static std::string GetLevelNumberStr(int levelNumberShow) { return "Level_" + std::to_string(levelNumberShow); }

  static void OnGameStarted(int levelNumberShow);
  static void OnGameFinished(bool levelComplete, float score, int levelNumberShow);
  static void OnGameAttempted(int levelNumberShow, int levelAttemptCount);
  static void OnGameSubmitLevelLoadingTime(const std::string& loadingEventTag, float loadingTime);
  static void OnGameSubmitLevelFPS(bool, int, int) {}
  static void OnGameSubmitAverageLevelFPS(int, int) {}
  static void RateShow() {}

  inline static float levelStartTimeSinceStartup = 0;
  inline static std::int32_t levelStartFrameCountSinceStartup = 0;
};

}  // namespace Korvane
