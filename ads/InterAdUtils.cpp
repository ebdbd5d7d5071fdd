/*
 * Decides whether an interstitial may be shown now, from the player's level, a daily count and a
 * cooldown. The limits come from A/B test parameters, read once per run. The day and its count are
 * kept in PlayerPrefs and survive a restart, while the time of the last show lives in a per-run
 * service. The checks do not count a show: OnInterAdShown must be called after each one, or
 * neither limit advances.
 */
#include "ads/InterAdUtils.h"

#include <optional>

#include "core/kit/TimeUtil.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "play/IngameManager.h"
#include "sdk/ABTestManager.h"
#include "sdk/Velmo.h"

namespace {

constexpr const char* kLog = "VelmoTuCache";

// What the gate keeps for the run.
struct GateState : engine::RuntimeService {
  std::optional<InterAdUtils::IntervalAdGateConfig> config;
  // The lowest float makes the first gap of a run enormous, so no cooldown applies before the
  // first show.
  float lastShown = std::numeric_limits<float>::lowest();
};

GateState& State() { return engine::Runtime::Current().Service<GateState>(); }

// Missing parameters take their default text; a text that is not a number gives 0.
std::int32_t ParseOrZero(const std::string& text) {
  std::int32_t value = 0;
  return mainland::ABTestManager::ParseInt(text, value) ? value : 0;
}

// Used for the log texts only; the decisions are made by the comparisons in the callers.
const char* Verdict(bool pass) { return pass ? "通过检验" : "未通过检验"; }

}  // namespace

std::string InterAdUtils::IntervalAdGateConfig::ToString() const {
  return engine::Format("Level: {0}, DailyLimit: {1}, Cd: {2}", Level, DailyLimit, Cd);
}

const InterAdUtils::IntervalAdGateConfig& InterAdUtils::GetAdConfig() {
  GateState& state = State();
  if (!state.config) {
    auto& abtest = Velmo::Velmo::Instance().ABTest();
    const std::string level = abtest.GetParamStringValue("level_id_interstitial", "2");
    const std::string limit = abtest.GetParamStringValue("limited_number_interstitial", "40");
    const std::string cd = abtest.GetParamStringValue("CDUnidentified_interstitial", "60");
    // An unreadable text becomes 0, with a different effect for each field: Level 0 lets level 0
    // and up pass, DailyLimit 0 blocks every show, and Cd 0 leaves almost no cooldown.
    state.config = IntervalAdGateConfig{ParseOrZero(level), ParseOrZero(limit), ParseOrZero(cd)};
    engine::Log::Info("VelmoTuCache InterAd Param levelValue:" + level + ", limitValue: " + limit +
                      ", cdValue: " + cd);
  }
  return *state.config;
}

// The local date without zero padding, such as 2024-3-5. It is compared only for equality with the
// stored text, so a change of format would make the stored day look like another one and restart
// the count.
std::string InterAdUtils::Today() {
  const Korvane::LocalDateTime now = Korvane::TimeUtil::DateTimeFromTimestampS(Korvane::TimeUtil::GetNowTimestampS());
  return engine::Format("{0}-{1}-{2}", now.year, now.month, now.day);
}

bool InterAdUtils::ShouldShowInterstitialAd(const std::string& position) {
  Korvane::IngameManager* ingame = Korvane::IngameManager::Instance();
  // Without an IngameManager the level is 0, which the default minimum of 2 refuses.
  const int level = ingame ? ingame->CurrentVirtualLevelShow() : 0;
  const IntervalAdGateConfig& config = GetAdConfig();
  engine::Log::Info(engine::Format("{0} {1} ShouldShowInterstitialAd() level:[{2}]; adConfig.Level:[{3}]; position:[{4}]",
                                   kLog, TAG, level, config.Level, position));
  if (level < config.Level) {
    engine::Log::Warning("VelmoTuCache InterAdUtils ShouldShowInterstitialAd() level not match");
    return false;
  }
  if (CouldShowAd()) return true;
  engine::Log::Warning("VelmoTuCache InterAdUtils.ShouldShowInterstitialAd() CouldShowAd() == false");
  return false;
}

// Checks the daily limit before the cooldown, and the first refusal ends the test.
bool InterAdUtils::CouldShowAd() {
  if (IsInterAdShowTimesReachLimit()) return false;
  if (IsWithinCdTime()) return false;
  engine::Log::Info("VelmoTuCache CouldShowAd() final pass Check");
  return true;
}

bool InterAdUtils::IsInterAdShowTimesReachLimit() {
  const std::string stored = GetInterAdLastShowDate();
  // On a new day the count is set to 0 but the stored date stays as it was; only OnInterAdShown
  // moves it on. Until then each check writes 0 again, which changes nothing.
  if (Today() != stored) SetAdShowTimes(0);
  const int count = GetAdShowTimes();
  const int limit = GetAdConfig().DailyLimit;
  const char* verdict = Verdict(count < limit);
  engine::Log::Info(engine::Format("{0} {1} 上次插屏展示时间：{2}，今天展示插屏次数：{3}，展示插屏上限：{4}，{5}", kLog, TAG,
                                   stored, count, limit, verdict));
  engine::Log::Info(engine::Format(
      "{0} {1} IsInterAdShowTimesReachLimit 上次插屏展示时间：{2}，今天展示插屏次数：{3}，展示插屏上限：{4}，{5}", kLog,
      TAG, stored, count, limit, verdict));
  // With a limit of 40, a count of 39 still allows a show and 40 refuses it.
  return count >= limit;
}

bool InterAdUtils::IsWithinCdTime() {
  const float now = engine::Time::time();
  const float last = State().lastShown;
  const float gap = now - last;
  const int cd = GetAdConfig().Cd;
  engine::Log::Info(engine::Format("{0} IsWithinCdTime 当前时间：{1}，上次插屏展示时间：{2}，时间间隔：{3}s，cd：{4}，{5}", kLog,
                                   now, last, gap, cd, Verdict(gap > static_cast<float>(cd))));
  // The boundary belongs to the cooldown: with Cd 60, a gap of exactly 60 seconds still refuses
  // and 60.5 passes.
  return gap <= static_cast<float>(cd);
}

void InterAdUtils::OnInterAdShown() {
  const std::string today = Today();
  int count = 1;
  // The stored date must be compared before it is replaced. On the same day a count of 3 becomes
  // 4; on a new day the date is stored and the count starts again at 1, whatever number was left.
  if (today == GetInterAdLastShowDate()) count = GetAdShowTimes() + 1;
  else SetInterAdLastShowDate(today);
  SetAdShowTimes(count);
  State().lastShown = engine::Time::time();
  engine::Log::Info(engine::Format("{0} InterAdUtils.OnInterAdShown() times: {1}", kLog, count));
}

std::string InterAdUtils::GetInterAdLastShowDate() { return engine::PlayerPrefs::GetString(KEY_INTER_AD_SHOW_DATE, ""); }
void InterAdUtils::SetInterAdLastShowDate(const std::string& date) {
  engine::PlayerPrefs::SetString(KEY_INTER_AD_SHOW_DATE, date);
}
int InterAdUtils::GetAdShowTimes() { return engine::PlayerPrefs::GetInt(KEY_INTER_AD_SHOW_TIMES, 0); }
void InterAdUtils::SetAdShowTimes(int times) { engine::PlayerPrefs::SetInt(KEY_INTER_AD_SHOW_TIMES, times); }

void InterAdUtils::Dump() {
  engine::Log::Info(engine::Format("{0} ad interval config {1}", kLog, GetAdConfig().ToString()));
  // Prints the stored values without the new-day reset, so before the first check of a day it can
  // still show the previous day's count.
  engine::Log::Info(engine::Format("{0} IsInterAdShowTimesReachLimit 上次插屏展示时间：{1}，今天展示插屏次数：{2}，展示插屏上限：{3}",
                                   kLog, GetInterAdLastShowDate(), GetAdShowTimes(), GetAdConfig().DailyLimit));
}
