/*
 * Times named spans of real time, with one static slot per tag. ProfileBegin points the tag's
 * entry in ProfileRuntime at its preset and fills it; ProfileEnd empties the entry and passes the
 * name and elapsed seconds to the callback. A null entry means that the tag is idle.
 */
#include "data/GameProfileManager.h"

#include "engine/core/Time.h"
#include "sdk/KorvaneSDKManager.h"

namespace Korvane {

std::array<GameProfileManager::ProfileStruct, 4> GameProfileManager::ProfilePreset{};
std::array<GameProfileManager::ProfileStruct*, 4> GameProfileManager::ProfileRuntime{};

void GameProfileManager::OnInit(bool isFirstEnterGame) {
  if (!isFirstEnterGame) return;
  // A begin time of 0 measures from the start of the process.
  ProfileBegin(ProfileTag::FirstBoost2Level_1, 0, DefaultProfileCallback, -1, false);
  ProfileBegin(ProfileTag::FirstBoost2PrivacyPolicy, 0, DefaultProfileCallback, -1, false);
}

void GameProfileManager::ProfileBegin(ProfileTag profileTag, float time, FinishedAction finishedAction) {
  ProfileBegin(profileTag, time, std::move(finishedAction), -1, false);
}

void GameProfileManager::ProfileBegin(ProfileTag profileTag, float time, FinishedAction finishedAction,
                                      std::int32_t toLevelIndex, bool isLevelReload) {
  // A negative tag becomes a huge size_t, so this one test rejects values on both sides of the
  // range.
  if (Slot(profileTag) >= ProfileRuntime.size()) return;
  ProfileStruct*& slot = ProfileRuntime[Slot(profileTag)];
  if (slot)
    slot->Init();
  else
    slot = &GetInitProfile(profileTag);
  // Init resets neither beginTime nor toLevelIndex, so a restarted slot relies on these
  // assignments to lose its old values.
  slot->finished = std::move(finishedAction);
  slot->beginTime = time;
  slot->isLevelReload = isLevelReload;
  slot->toLevelIndex = toLevelIndex;
}

void GameProfileManager::ProfileEnd(ProfileTag profileTag) {
  if (Slot(profileTag) >= ProfileRuntime.size()) return;
  ProfileStruct*& slot = ProfileRuntime[Slot(profileTag)];
  if (!slot) return;
  if (slot->finished) {
    // For To_Level_ with level 5 the text becomes "To_Level_5_Load", or "To_Level_5_Reload" for a
    // reload.
    std::string text(ProfileTagStrs[Slot(profileTag)]);
    if (profileTag == ProfileTag::To_Level_)
      text += std::to_string(slot->toLevelIndex) + (slot->isLevelReload ? "_Reload" : "_Load");
    // The callback may begin the same tag again, so it gets its own copy.
    FinishedAction finished = slot->finished;
    const float elapsed = engine::Time::realtimeSinceStartup() - slot->beginTime;
    // The slot is emptied before the callback runs; emptying it afterwards would wipe a
    // measurement that the callback had just begun.
    slot->Init();
    slot = nullptr;
    finished(text, elapsed);
    return;
  }
  slot->Init();
  slot = nullptr;
}

GameProfileManager::ProfileStruct& GameProfileManager::GetInitProfile(ProfileTag profileTag) {
  ProfileStruct& preset = ProfilePreset[Slot(profileTag) % ProfilePreset.size()];
  preset.Init();
  return preset;
}

void GameProfileManager::DefaultProfileCallback(const std::string& profileStr, float profileTime) {
  KorvaneSDKManager::OnGameSubmitLevelLoadingTime(profileStr, profileTime);
}

bool GameProfileManager::IsRunning(ProfileTag profileTag) {
  return Slot(profileTag) < ProfileRuntime.size() && ProfileRuntime[Slot(profileTag)] != nullptr;
}

}  // namespace Korvane
