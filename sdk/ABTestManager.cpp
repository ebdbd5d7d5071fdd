#include "sdk/ABTestManager.h"

#include <charconv>
#include <string>

#include "sdk/ABTest.h"

namespace mainland {

void ABTestManager::Init() {
  for (int i = 1; i <= 5; ++i) Velmo::ABTest::Instance().triggerDiversion("DIV_PRESET_" + std::to_string(i));
}

std::int32_t ABTestManager::GetParamIntValue(std::string_view paramName, std::int32_t defaultValue) const {
  std::string text = Velmo::ABTest::Instance().GetParamStringValue(paramName, std::to_string(defaultValue));
  std::string_view s = text;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() ? value : defaultValue;
}

}  // namespace mainland
