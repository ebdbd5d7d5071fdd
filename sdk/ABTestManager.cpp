/*
 * Turns the SDK's text parameters into numbers with fixed fallbacks. The numeric getters ask for
 * the text afresh through Text, handing over their default as text, and then parse the answer.
 * Init only fires the preset diversions.
 */
#include "sdk/ABTestManager.h"

#include <charconv>
#include <cmath>
#include <string>

#include "sdk/Velmo.h"

namespace mainland {

namespace {

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string ABTestManager::Text(std::string_view name, std::string_view defaultValue) {
  return Velmo::Velmo::Instance().ABTest().GetParamStringValue(name, defaultValue);
}

void ABTestManager::Init() {
  for (int i = 1; i <= 5; ++i) Velmo::Velmo::Instance().ABTest().triggerDiversion("DIV_PRESET_" + std::to_string(i));
}

bool ABTestManager::ParseInt(std::string_view text, std::int32_t& out) {
  std::string_view s = Trim(text);
  // std::from_chars takes no leading plus or blanks, so both are removed first: " +12 " gives 12.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up: "12.5" stops at the point and fails, and "3000000000" fails as
  // out of range.
  return ec == std::errc() && end == s.data() + s.size();
}

bool ABTestManager::ParseFloat(std::string_view text, float& out) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  float value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars also reads "inf" and "nan", which are refused here; out is written only on success.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

std::int32_t ABTestManager::GetParamIntValue(std::string_view paramName, std::int32_t defaultValue) const {
  std::int32_t value = 0;
  return ParseInt(Text(paramName, std::to_string(defaultValue)), value) ? value : defaultValue;
}

bool ABTestManager::IsShowNativeAd(int level, int chapterId) const {
  std::int32_t story = 2;
  ParseInt(Text("story_id_native", "2"), story);  // not a whole number: the default 2
  // Either limit is enough: with the defaults, level 1 in chapter 2 passes and level 2 in chapter
  // 1 does not.
  return level >= GetParamIntValue("level_id_native", 3) || chapterId >= story;
}

std::int32_t ABTestManager::GetSplashGapTime() const {
  std::int32_t value = 0;
  return ParseInt(Text("splash_time_interval", "5"), value) ? value : 5;
}

float ABTestManager::GetSplashEcpmLimit() const {
  float value = 0;
  return ParseFloat(Text("splash_limit_price", "-1"), value) ? value : -1.0f;
}

}  // namespace mainland
