#pragma once
// The advert kinds a show request names.
#include <cstdint>

enum class AdType : std::int32_t {
  Banner = 0,
  Interstitial = 1,
  FullScreen = 2,
  RewardedVideo = 3,
  NativeAd = 4,
  NativePopup = 5,
  Splash = 6,
};
