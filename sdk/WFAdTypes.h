#pragma once
// The typed advert facade's shared types: failure codes, banner positions, advert types and
// the show-failure callback.
#include <cstdint>

namespace Velmo {

enum class WFAdError : std::int32_t {
  WFAD_ERROR_LOAD_UNKNOWN = 0,  // the SDK call itself failed
  WFAD_ERROR_NO_CACHE = -1,
  WFAD_ERROR_LOAD_FAIL = -2,
  WFAD_ERROR_NO_NETWORK = -3,
};

// The member name, as the logs spell it.
const char* WFAdErrorName(WFAdError error);

enum class BannerShowType : std::int32_t { Top = 0, Bottom = 1 };

enum class ADType : std::int32_t { None = 0, Reward = 1, FullScreen = 2 };

class WFAdCallBack {
 public:
  virtual ~WFAdCallBack() = default;
  virtual void onShowFailed(WFAdError error) = 0;
};

}  // namespace Velmo
