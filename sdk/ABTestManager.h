#pragma once
// Triggers the publisher's preset diversions at launch and reads the typed remote advert
// parameters.

#include <cstdint>
#include <string_view>

#include "core/kit/Singleton.h"

namespace mainland {

class ABTestManager : public Korvane::Singleton<ABTestManager> {
 public:
  // "DIV_PRESET_1" to "DIV_PRESET_5", in order.
  void Init();
  // The parameter as a whole number; the default when it does not parse.
  std::int32_t GetParamIntValue(std::string_view paramName, std::int32_t defaultValue) const;
  // The bottom native advert shows from this shown level on ("level_id_native", 3).
  std::int32_t ShowLevelNativeAdLimit() const { return GetParamIntValue("level_id_native", 3); }
};

}  // namespace mainland
