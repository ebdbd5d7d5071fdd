#pragma once
// Starts advert loads so that at most one SDK load per unit is in flight: a request for a unit
// that is loading joins the waiting listeners, and the one result reaches each of them in the
// order they asked. A load the SDK never answers fails after kLoadTimeoutSeconds, and a late
// answer cannot end a newer load. Main thread only; the state belongs to the running game.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/kit/Singleton.h"
#include "sdk/WFAdListeners.h"
#include "sdk/WFSizeModel.h"

class VelmoAdLoader : public Korvane::Singleton<VelmoAdLoader> {
 public:
  static constexpr float kLoadTimeoutSeconds = 30.0f;
  using Listener = std::shared_ptr<Velmo::WFAdLoadListener>;

  // The one listener the SDK sees for a load.
  class AdLoadListener : public Velmo::WFAdLoadListener {
   public:
    AdLoadListener(int tu, std::uint64_t load) : mTu(tu), mLoad(load) {}
    void onSuccess() override;
    void onFailed() override;
    const int mTu;
    const std::uint64_t mLoad;
  };

  void LoadRewardedVideoAd(int tu, Listener listener);
  void LoadInterstitialAd(int tu, Listener listener);
  void LoadNativeAd(int tu, Velmo::WFSizeModel sizeModel, Listener listener);
  void LoadBannerAd(int tu, Velmo::WFSizeModel sizeModel, Listener listener);
  void LoadSplashAd(int tu, Listener listener);

  bool IsLoading(int tu) const;
  // Hands the result of the unit's load in flight to its waiting listeners.
  void NotifyAdLoadListener(int tu, bool isSuccess);
  void Dump() const;

 private:
  using Start = std::function<void(std::shared_ptr<AdLoadListener>)>;
  void Load(int tu, Listener listener, const char* kind, const Start& start);
  void AppendToListenerList(int tu, Listener listener);
  void Notify(int tu, bool isSuccess, std::optional<std::uint64_t> load);
};
