/*
 * Defines the callback objects that are handed to the SDK. Each listener combines a shared slot
 * holder with just the callback interfaces its format needs, so a single object can be passed
 * wherever one of those interfaces is expected. The slot ties a callback to its advert, since the
 * callbacks themselves carry no slot argument.
 */
#pragma once
// The facade's default listeners: one per advert kind, each holding its slot and logging the
// SDK's callbacks. The advert orchestration derives its adapters from them and overrides the
// callbacks. The banner and native view callbacks may arrive on an SDK thread.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "sdk/Ads.h"
#include "sdk/Dictionary.h"
#include "sdk/WFAdTypes.h"
#include "sdk/WFSizeModel.h"

namespace Velmo {

// Holds the slot the facade writes before any callback can come.
class WFAdSlot {
 public:
  int adSlot() const { return adSlot_.load(); }
  void set_adSlot(int slot) { adSlot_.store(slot); }

 protected:
  // Reads the slot afresh on each call, so a later set_adSlot shows in the next log line.
  std::string Slot() const { return std::to_string(adSlot()); }

 private:
  // Atomic because a callback on an SDK thread may read it while another thread owns the writing.
  // It also makes every listener non-copyable, so share listeners by pointer. It is 0 until set.
  std::atomic<int> adSlot_{0};
};

class WFAdLoadListener : public WFAdSlot, public Ads::IOnFetchCallback {
 public:
  void onSuccess() override;
  void onFailed() override;
};

// Implements the fetch callback directly and is not a WFAdLoadListener, so the two pointer types
// do not convert into each other.
class WFRewardedVideoAdListener : public WFAdSlot,
                                  public WFAdCallBack,
                                  public Ads::IOnRewardCallback,
                                  public Ads::IOnClickCallback,
                                  public Ads::IOnCloseCallback,
                                  public Ads::IOnFetchCallback {
 public:
  void onShowFailed(WFAdError error) override;
  void onReward(float amount, const std::string& currency) override;
  void onClick() override;
  void onClose() override;
  void onSuccess() override;
  void onFailed() override;
};

// Has the same callbacks as the rewarded listener but is an unrelated type.
class WFInterstitialAdListener : public WFAdSlot,
                                 public WFAdCallBack,
                                 public Ads::IOnClickCallback,
                                 public Ads::IOnCloseCallback,
                                 public Ads::IOnFetchCallback,
                                 public Ads::IOnRewardCallback {
 public:
  void onShowFailed(WFAdError error) override;
  void onClick() override;
  void onClose() override;
  void onSuccess() override;
  void onFailed() override;
  void onReward(float amount, const std::string& currency) override;
};

// Has no fetch callbacks, so a native load must report to another object. It is the one listener
// here that is told when the advert has been shown.
class WFNativeAdListener : public WFAdSlot,
                           public WFAdCallBack,
                           public Ads::IOnClickCallback,
                           public Ads::IOnShownCallback,
                           public Ads::IOnCloseCallback {
 public:
  void onShowFailed(WFAdError error) override;
  void onShown() override;
  void onClick() override;
  void onClose() override;
};

// Hears only of clicks and failed shows; there is no close or shown callback to wait for.
class WFBannerAdListener : public WFAdSlot, public WFAdCallBack, public Ads::IOnClickCallback {
 public:
  void onShowFailed(WFAdError error) override;
  void onClick() override;
};

class WFSplashAdListener : public WFAdSlot,
                           public WFAdCallBack,
                           public Ads::IOnClickCallback,
                           public Ads::IOnCloseCallback,
                           public Ads::IOnFetchCallback {
 public:
  void onShowFailed(WFAdError error) override;
  void onClick() override;
  void onClose() override;
  void onSuccess() override;
  void onFailed() override;
};

}  // namespace Velmo
