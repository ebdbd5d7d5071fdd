/*
 * Translates the A/B test enums into the service's names, turns answer texts into variant numbers,
 * and works out a level's frame rate. The text that GetABTestResultStr fetches is the kind
 * GetABTestResult takes, where -1 means no known variant. For the frame rate OnGameStarted has to
 * run first, because OnGameFinished measures from the time and frame count stored there.
 */
#include "sdk/KorvaneSDKManager.h"

#include <array>
#include <span>

#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/Time.h"
#include "sdk/GlentSDK.h"

namespace Korvane {

namespace {

// Indexed by the ABTest_DIV value, so the order must follow the enum; a new entry also means
// raising the 14 in DivName.
constexpr std::array<std::string_view, 14> kDivNames = {
    "DIV_FS_FIRST_TEST", "DIV_LEVEL_UP_TEST",  "DIV_MISSION_ORDER26", "DIV_ROAD_BASE18",  "DIV_CAR_SPEED18",
    "DIV_CAR_OPERATION", "DIV_ART_STYLE",      "DIV_SESSION_STANDARD", "DIV_GARAGE_TEST", "DIV_CAMERA_TEST",
    "DIV_AD_START27",    "DIV_RANK_LIST",      "DIV_AD_POSITION",     "DIV_PROP_ASSEMBLE"};
// Indexed by ABTest_DIV_Param. The words can differ from the table above: index 2 is
// DIV_MISSION_ORDER26 there and session_order26 here.
constexpr std::array<std::string_view, 14> kParamNames = {
    "fs_first_test", "level_up_test", "session_order26", "road_base",  "car_speed",  "car_operation", "art_style",
    "session_standard", "garage_test", "camera_test",   "ad_start27", "rank_list", "ad_position",   "div_prop_assemble"};

constexpr std::array<std::string_view, 2> kTwoWay = {"one", "two"};
constexpr std::array<std::string_view, 3> kThreeWay = {"one", "two", "three"};
constexpr std::array<std::string_view, 2> kLevelUp = {"control", "new"};
// Indexed by the position in kThreeWay: "one" gives 2, "two" gives 0 and "three" gives 1.
constexpr std::array<std::int32_t, 3> kAdStart27LevelIndexes = {2, 0, 1};

std::int32_t IndexOf(std::span<const std::string_view> names, std::string_view text) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == text) return static_cast<std::int32_t>(i);
  return -1;
}

bool DebugForcesPropAssemble() {
  KorvaneGameCommercializationManager* root = KorvaneGameCommercializationManager::Instance();
  return root && root->GameDebugMgr && root->GameDebugMgr->Option_Div_Prop_Assemble == 1;
}

}  // namespace

std::string_view KorvaneSDKManager::DivName(ABTest_DIV div) {
  auto i = static_cast<std::int32_t>(div);
  return i >= 0 && i < 14 ? kDivNames[static_cast<size_t>(i)] : std::string_view{};
}

std::string_view KorvaneSDKManager::ParamName(ABTest_DIV_Param param) {
  auto i = static_cast<std::int32_t>(param);
  return i >= 0 && i < 14 ? kParamNames[static_cast<size_t>(i)] : std::string_view{};
}

void KorvaneSDKManager::TriggerDiversion(ABTest_DIV div) {
  std::string_view name = DivName(div);
  // An out-of-range value has an empty name, and then no diversion is triggered.
  if (!name.empty()) Glentary::GlentSDK::ABTest().triggerDiversion(name);
}

std::string KorvaneSDKManager::GetABTestResultStr(ABTest_DIV, ABTest_DIV_Param param) {
  std::string_view name = ParamName(param);
  return name.empty() ? std::string() : Glentary::GlentSDK::ABTest().GetParamStringValue(name, "");
}

std::int32_t KorvaneSDKManager::GetABTestResult(ABTest_DIV_Param param, std::string_view strResult) {
  using P = ABTest_DIV_Param;
  // Negative values are guarded too: they would index the tables out of range.
  auto value = static_cast<std::int32_t>(param);
  if (value < 0 || value > 13) return -1;
  switch (param) {
    // These tests have a fixed answer, 0 here and 1 for the next group; the text is ignored.
    case P::fs_first_test:
    case P::car_operation:
      return 0;
    case P::car_speed:
    case P::art_style:
    case P::garage_test:
      return 1;
    case P::ad_start27: {
      std::int32_t i = IndexOf(kThreeWay, strResult);
      return i < 0 ? -1 : kAdStart27LevelIndexes[static_cast<size_t>(i)];
    }
    case P::level_up_test:
      return IndexOf(kLevelUp, strResult);
    case P::road_base:
      return IndexOf(kThreeWay, strResult);
    case P::div_prop_assemble:
      // The debug option is asked before the text, so it gives 1 even for an empty or unknown
      // text.
      if (DebugForcesPropAssemble()) return 1;
      return IndexOf(kTwoWay, strResult);
    default:
      // "one" gives 0, "two" gives 1, and any other text, "three" included, gives -1.
      return IndexOf(kTwoWay, strResult);
  }
}

void KorvaneSDKManager::OnGameStarted(int) {
  levelStartTimeSinceStartup = engine::Time::realtimeSinceStartup();
  levelStartFrameCountSinceStartup = static_cast<std::int32_t>(engine::Time::frameCount());
}

// The SDK takes no level reports in this game: the hooks only work the figures out.
void KorvaneSDKManager::OnGameFinished(bool levelComplete, float, int levelNumberShow) {
  const double seconds = engine::Time::realtimeSinceStartup() - levelStartTimeSinceStartup;
  const double frames = static_cast<double>(engine::Time::frameCount() - levelStartFrameCountSinceStartup);
  // No time passed (or a clock that went back) gives no rate, rather than an infinite one.
  if (!(seconds > 0)) return;
  const double fps = frames / seconds;
  // Rates of 1 or less, or above a million, are dropped; the upper bound also keeps the cast to
  // int in range.
  if (!(fps > 1) || fps > 1e6) return;
  // The fraction is cut, not rounded: 3000 frames in 50.5 s are about 59.4 and give 59.
  const int levelFPSCount = static_cast<int>(fps);
  OnGameSubmitLevelFPS(levelComplete, levelNumberShow, levelFPSCount);
  OnGameSubmitAverageLevelFPS(levelNumberShow, levelFPSCount);
}
void KorvaneSDKManager::OnGameAttempted(int, int) {}
void KorvaneSDKManager::OnGameSubmitLevelLoadingTime(const std::string&, float) {}

}  // namespace Korvane
