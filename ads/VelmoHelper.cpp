/*
 * Carries out advert shows from choice to end. A request is loaded where needed, VelmoTuCache may
 * swap its unit for the one with the highest ecpm, and the SDK facade shows it. SDK callbacks
 * reach the main thread through listener adapters that post to the advert queue; for popup,
 * rewarded and interstitial shows a ShowEnd then lets one end through. Funnel records share an id
 * per show: status 2 at the decision, 1 when shown, 0 on failure. After a show the unit is usually
 * cached again, and the last native and banner units are remembered for their hide calls.
 */
#include "ads/VelmoHelper.h"

#include <algorithm>
#include <exception>
#include <random>

#include "ads/AdWatchdog.h"
#include "ads/AdsExt.h"
#include "ads/InterAdUtils.h"
#include "ads/VelmoAdLoader.h"
#include "core/kit/TimeUtil.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/system/RandomSource.h"
#include "play/IngameManager.h"
#include "sdk/ABTestManager.h"
#include "sdk/SDKUtil.h"
#include "sdk/TLog.h"
#include "sdk/WFAdManager.h"

namespace {

using Action = VelmoHelper::Action;
using CacheTuType = VelmoTuCache::CacheTuType;
constexpr const char* TAG = "VelmoTuCache";

void Run(const Action& action) {
  // Calling an empty std::function throws, and many callers here pass nullptr for actions they do
  // not need.
  if (action) action();
}

Velmo::WFAdManager& Facade() { return Velmo::WFAdManager::Instance(); }
VelmoTuCache& Cache() { return *VelmoTuCache::Instance(); }
mainland::ABTestManager& AB() { return *mainland::ABTestManager::Instance(); }

Velmo::Dictionary Extra(const std::string& position) {
  Velmo::Dictionary extra;
  extra.emplace_back("position", position);
  return extra;
}

// The one end of a show, on the main thread: the first of done and failed wins, shown counts
// once, and a watchdog fails a show the SDK leaves unanswered.
class ShowEnd : public std::enable_shared_from_this<ShowEnd> {
 public:
  // A factory because Watch calls shared_from_this, which needs an owning shared_ptr to exist
  // already; in the constructor it would throw. The constructor is private, so std::make_shared
  // cannot be used.
  static std::shared_ptr<ShowEnd> Make(std::string what, Action onDone, Action onFail, Action onShown) {
    auto end = std::shared_ptr<ShowEnd>(new ShowEnd(std::move(what), std::move(onDone), std::move(onFail),
                                                    std::move(onShown)));
    // The first of two time limits: it covers the wait for any answer, and Shown replaces it with
    // the limit for the close.
    end->Watch(VelmoHelper::kShowAnswerSeconds, "no answer");
    return end;
  }
  // No destructor work: the last holder may go while the run tears down.

  Action Done() {
    // The action owns a reference, so the show lives as long as the SDK's listener or a queued
    // task still holds one of its actions.
    return [self = shared_from_this()] { self->End(self->onDone_); };
  }
  Action Fail() {
    return [self = shared_from_this()] { self->End(self->onFail_); };
  }
  Action Shown() {
    return [self = shared_from_this()] {
      // A shown report after the end, or a second one, is dropped; otherwise it would restart the
      // timer and write another record with status 1.
      if (self->ended_ || self->shown_) return;
      self->shown_ = true;
      // Swaps the running timer for the close limit before the caller's action runs. A show that
      // is never closed therefore ends as failed even though it was shown.
      self->Watch(VelmoHelper::kShowCloseSeconds, "no close");
      Run(self->onShown_);
    };
  }

 private:
  ShowEnd(std::string what, Action onDone, Action onFail, Action onShown)
      : what_(std::move(what)), onDone_(std::move(onDone)), onFail_(std::move(onFail)), onShown_(std::move(onShown)) {}

  void End(const Action& action) {
    if (ended_) return;
    // Set before the action runs, so an action that leads to another end of this show finds it
    // already ended.
    ended_ = true;
    AdWatchdog::Cancel(watchdog_);
    Run(action);
  }
  void Watch(float seconds, const char* why) {
    // At most one timer runs per show. Cancelling the old one first keeps the no-answer limit from
    // ending a show that has appeared.
    AdWatchdog::Cancel(watchdog_);
    // The timer holds the show: an SDK that drops the listener unanswered still ends it.
    std::string line = engine::Format("{0} {1} ended as failed: {2} in {3} s", TAG, what_, why, static_cast<int>(seconds));
    watchdog_ = AdWatchdog::Start(seconds, [self = shared_from_this(), line] {
      // This timer is spent, so its handle is cleared before End passes watchdog_ to Cancel.
      self->watchdog_ = 0;
      if (self->ended_) return;
      engine::Log::Warning(line);
      self->End(self->onFail_);
    });
  }

  std::string what_;
  Action onDone_, onFail_, onShown_;
  bool ended_ = false;
  bool shown_ = false;
  int watchdog_ = 0;
};

}  // namespace

// ---- adapters ----

VelmoHelper::VLRewardAdCallback::VLRewardAdCallback(Action onAdClose, Action onAdShowFail, Action onAdShowSuc)
    : onAdClose_(std::move(onAdClose)),
      onAdShowFail_(std::move(onAdShowFail)),
      onAdShowSuc_(std::move(onAdShowSuc)),
      queue_(AdManager::TaskQueue()) {}
// Both failure callbacks, onShowFailed and onFailed, post the same action. The SDK may report
// either or both, and ShowEnd lets the first one count.
void VelmoHelper::VLRewardAdCallback::onShowFailed(Velmo::WFAdError error) {
  WFRewardedVideoAdListener::onShowFailed(error);
  queue_->Post(onAdShowFail_);
}
void VelmoHelper::VLRewardAdCallback::onClose() {
  WFRewardedVideoAdListener::onClose();
  queue_->Post(onAdClose_);
}
// The success callback is used as the shown signal here: it leads to ShowEnd::Shown, which writes
// status 1 and moves the watchdog on to the close limit.
void VelmoHelper::VLRewardAdCallback::onSuccess() {
  WFRewardedVideoAdListener::onSuccess();
  queue_->Post(onAdShowSuc_);
}
void VelmoHelper::VLRewardAdCallback::onFailed() {
  WFRewardedVideoAdListener::onFailed();
  queue_->Post(onAdShowFail_);
}

VelmoHelper::VLInterstitialAdListener::VLInterstitialAdListener(Action onAdClose, Action onAdShowFail,
                                                                Action onAdShowSuc)
    : onAdClose_(std::move(onAdClose)),
      onAdShowFail_(std::move(onAdShowFail)),
      onAdShowSuc_(std::move(onAdShowSuc)),
      queue_(AdManager::TaskQueue()) {}
void VelmoHelper::VLInterstitialAdListener::onShowFailed(Velmo::WFAdError error) {
  WFInterstitialAdListener::onShowFailed(error);
  queue_->Post(onAdShowFail_);
}
void VelmoHelper::VLInterstitialAdListener::onClose() {
  WFInterstitialAdListener::onClose();
  queue_->Post(onAdClose_);
}
void VelmoHelper::VLInterstitialAdListener::onSuccess() {
  WFInterstitialAdListener::onSuccess();
  queue_->Post(onAdShowSuc_);
}
void VelmoHelper::VLInterstitialAdListener::onFailed() {
  WFInterstitialAdListener::onFailed();
  queue_->Post(onAdShowFail_);
}
void VelmoHelper::VLInterstitialAdListener::onReward(float amount, const std::string& currency) {
  WFInterstitialAdListener::onReward(amount, currency);
}

// The order is click, shown, failed, closed, while the rewarded and interstitial adapters take
// closed, failed, shown. All are plain Actions, so a mixed-up order still compiles.
VelmoHelper::VLAdNativeListener::VLAdNativeListener(Action onClickCall, Action onShowSuc, Action onShowFail,
                                                    Action onCloseAction)
    : mOnClickAction(std::move(onClickCall)),
      mOnShownAction(std::move(onShowSuc)),
      mOnShowFailed(std::move(onShowFail)),
      mOnCloseAction(std::move(onCloseAction)),
      queue_(AdManager::TaskQueue()) {}
void VelmoHelper::VLAdNativeListener::onShowFailed(Velmo::WFAdError error) {
  WFNativeAdListener::onShowFailed(error);
  queue_->Post(mOnShowFailed);
}
void VelmoHelper::VLAdNativeListener::onShown() {
  WFNativeAdListener::onShown();
  queue_->Post(mOnShownAction);
}
void VelmoHelper::VLAdNativeListener::onClick() {
  WFNativeAdListener::onClick();
  queue_->Post(mOnClickAction);
}
void VelmoHelper::VLAdNativeListener::onClose() {
  WFNativeAdListener::onClose();
  queue_->Post(mOnCloseAction);
}

VelmoHelper::VLAdBannerListener::VLAdBannerListener(Action onClickCall, Action onShowSuc, Action onShowFail)
    : mOnClickAction(std::move(onClickCall)),
      mOnShownAction(std::move(onShowSuc)),
      mOnShowFailed(std::move(onShowFail)),
      queue_(AdManager::TaskQueue()) {}
void VelmoHelper::VLAdBannerListener::onShowFailed(Velmo::WFAdError error) {
  WFBannerAdListener::onShowFailed(error);
  queue_->Post(mOnShowFailed);
}
void VelmoHelper::VLAdBannerListener::onClick() {
  WFBannerAdListener::onClick();
  queue_->Post(mOnClickAction);
}

// ---- kinds ----

CacheTuType VelmoHelper::Convert(AdType type) {
  // Pairs the seven kinds one to one with the cache's kinds, so converting there and back gives
  // the same kind. Banner is reached through the default, as is a value outside the enum.
  switch (type) {
    case AdType::Interstitial: return CacheTuType::interstitial;
    case AdType::FullScreen: return CacheTuType::fullscreen;
    case AdType::RewardedVideo: return CacheTuType::reward;
    case AdType::NativeAd: return CacheTuType::native_short;
    case AdType::NativePopup: return CacheTuType::native_popup;
    case AdType::Splash: return CacheTuType::splash;
    default: return CacheTuType::banner;
  }
}

AdType VelmoHelper::Convert(CacheTuType type) {
  switch (type) {
    case CacheTuType::reward: return AdType::RewardedVideo;
    case CacheTuType::fullscreen: return AdType::FullScreen;
    case CacheTuType::interstitial: return AdType::Interstitial;
    case CacheTuType::native_short: return AdType::NativeAd;
    case CacheTuType::native_popup: return AdType::NativePopup;
    case CacheTuType::banner: return AdType::Banner;
    case CacheTuType::splash: return AdType::Splash;
  }
  // Reached just for a value outside the enum. Leaving out a default lets the compiler warn when a
  // new kind is not handled.
  return AdType::NativeAd;
}

const char* VelmoHelper::AdTypeText(AdType type) {
  // These lower-case texts go into the funnel records as adtype, so changing one changes the
  // recorded data. The capitalised texts of AdTypeName are used for log lines.
  switch (type) {
    case AdType::Banner: return "banner";
    case AdType::Interstitial: return "interstitial";
    case AdType::FullScreen: return "fullscreen";
    case AdType::RewardedVideo: return "rewardedvideo";
    case AdType::NativeAd: return "nativead";
    case AdType::NativePopup: return "nativepopup";
    case AdType::Splash: return "splash";
  }
  return "unknown";
}

const char* VelmoHelper::AdTypeName(AdType type) {
  switch (type) {
    case AdType::Banner: return "Banner";
    case AdType::Interstitial: return "Interstitial";
    case AdType::FullScreen: return "FullScreen";
    case AdType::RewardedVideo: return "RewardedVideo";
    case AdType::NativeAd: return "NativeAd";
    case AdType::NativePopup: return "NativePopup";
    case AdType::Splash: return "Splash";
  }
  return "unknown";
}

std::string VelmoHelper::InfoFlowLayout(AdManager::InfoFlowType type) {
  switch (type) {
    case AdManager::InfoFlowType::TypeRightImage:
      // The test switch affects this one type; the wide slim strip and the default big image have
      // fixed layouts.
      return AB().IsTestNativeAd() ? "layout_infoflow_rightimage_full" : "layout_infoflow_rightimage";
    case AdManager::InfoFlowType::TypeWideSlim: return "layout_infoflow_leftimage";
    default: return "layout_infoflow_bigimage";
  }
}

std::string VelmoHelper::NewRecordId() {
  // One generator per thread, seeded once, so calls from different threads share no state and need
  // no lock.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  std::uniform_int_distribution<int> digit(0, 15);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) {
    // Dashes before digits 8, 12, 16 and 20 give groups of 8-4-4-4-12, so the 32 digits become a
    // text of 36 characters.
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    int d = digit(random);
    if (i == 12) d = 4;                      // version 4
    // Keeps the two low bits and sets the high one, so the digit is 8, 9, a or b. For example 5
    // gives 8 + 1 = 9, and 15 gives 8 + 3 = b.
    if (i == 16) d = 8 + (d & 3);            // the variant bits
    id += kHex[d];
  }
  return id;
}

// ---- records ----

void VelmoHelper::LogAdPoint(const std::string& position, int status, int tu, AdType adType,
                             const std::string& recordS) {
  // A record that cannot be written must not stop the show's reply that follows it.
  try {
    WriteAdPoint(position, status, tu, adType, recordS);
  } catch (const std::exception& e) {
    engine::Log::Error(engine::Format("{0} funnel record of {1} failed: {2}", TAG, position, e.what()));
  }
}

void VelmoHelper::WriteAdPoint(const std::string& position, int status, int tu, AdType adType,
                               const std::string& recordS) {
  Korvane::IngameManager* ingame = Korvane::IngameManager::Instance();
  // Level 0 is recorded when no game manager exists, so a show outside a level can still be
  // recorded.
  const int level = ingame ? ingame->CurrentVirtualLevelShow() : 0;
  const double ecpm = AdsExt::Instance()->PeekMaterialEcpm(tu);
  Korvane::TrackingPointUtil::Add("path_skelda", position, "show_if", status, "tu", tu, "adtype", AdTypeText(adType),
                                  "recordS", recordS, "timestamp", Korvane::TimeUtil::GetNowTimestampMS(), "level",
                                  level, "ecpm", Korvane::TLog::TextOf(ecpm));
  // A shown advert gets a second record with its waiting time, if the position has a start time
  // from StartRewardAd. A start at 12.0 s and a show at 15.5 s give 3.5. The entry stays until the
  // next StartRewardAd for that position overwrites it.
  if (status != 1) return;
  auto it = adTimeDic.find(position);
  if (it == adTimeDic.end()) return;
  const float duration = engine::Time::realtimeSinceStartup() - it->second;
  Korvane::TrackingPointUtil::Add("path_skelda", "reward_waiting_time", "ad_position", position, "ad_duration",
                                  duration);
}

// ---- rewarded and full-screen ----

void VelmoHelper::StartRewardAd(int tu, Action onAdDone, Action onVideoAdFailed, bool showLoading,
                                const std::string& position) {
  engine::Log::Info(engine::Format("{0} StartReward tu {1}", TAG, tu));
  // Noted before the load begins, so the waiting time includes loading as well as the decision.
  adTimeDic[position] = engine::Time::realtimeSinceStartup();
  // Serves as both the success and the failure action of the load. Even when this unit fails to
  // load, another cached unit may win the choice in DoShowFullScreenAd, and if none is cached the
  // failure is answered there.
  Action x = [this, tu, onAdDone, onVideoAdFailed, showLoading, position] {
    // RewardedVideo must stay first: DoShowFullScreenAd takes the first kind as its fallback and
    // skips the random pick when that is RewardedVideo.
    std::vector<AdType> kinds{AdType::RewardedVideo};
    if (AB().IsFullscreenRewardBiJia()) {
      kinds.push_back(AdType::Interstitial);
      kinds.push_back(AdType::FullScreen);
    }
    if (AB().IsNativeBiJia()) kinds.push_back(AdType::NativePopup);
    DoShowFullScreenAd(tu, kinds, onAdDone, onVideoAdFailed, showLoading, position);
  };
  VelmoAdLoader::Instance()->LoadRewardedVideoAd(tu, std::make_shared<VLAdLoadListener>(x, x, showLoading, ""));
}

void VelmoHelper::StartFullScreenAd(int tu, std::vector<AdType> adTypes, Action onAdDone, Action onVideoAdFailed,
                                    bool showLoading, const std::string& position) {
  // The popup is added to this call's own copy of the list, and not twice, since a duplicate would
  // give it more weight in the random pick by index.
  if (AB().IsNativeBiJia() && std::find(adTypes.begin(), adTypes.end(), AdType::NativePopup) == adTypes.end())
    adTypes.push_back(AdType::NativePopup);
  Action show = [this, tu, adTypes, onAdDone, onVideoAdFailed, showLoading, position] {
    // OnAdStart runs once the load has ended, before the show is decided. The two wrappers below
    // run OnAdEnd on either end, before the caller's action, so a new end path must go through one
    // of them.
    Run(Korvane::SDKUtil::OnAdStart);
    Action d = [onAdDone] {
      Run(Korvane::SDKUtil::OnAdEnd);
      Run(onAdDone);
    };
    Action e = [onVideoAdFailed] {
      Run(Korvane::SDKUtil::OnAdEnd);
      Run(onVideoAdFailed);
    };
    DoShowFullScreenAd(tu, adTypes, d, e, showLoading, position);
  };
  // The show runs after a failed load too, for the same reason as in StartRewardAd.
  VelmoAdLoader::Instance()->LoadInterstitialAd(tu, std::make_shared<VLAdLoadListener>(show, show, showLoading, ""));
}

// Picks the unit and the kind, writes status 2, then either fails for lack of a cached advert or
// shows through the SDK call for that kind. The unnamed flag is ignored, since the load that could
// show the dialog is over by now.
void VelmoHelper::DoShowFullScreenAd(int tu, const std::vector<AdType>& adTypes, Action onAdDone,
                                     Action onVideoAdFailed, bool, const std::string& position) {
  // Whatever goes wrong in the decision, the request still ends once.
  auto failed = std::make_shared<bool>(false);
  // Shared by the ShowEnd failures, the cache miss and the catch block. If the SDK call throws
  // after a ShowEnd was made, the posted failure and the watchdog can both arrive, and the caller
  // hears the first.
  auto fail = [failed, onVideoAdFailed] {
    if (!std::exchange(*failed, true)) Run(onVideoAdFailed);
  };
  try {
    std::vector<CacheTuType> cacheKinds;
    for (AdType kind : adTypes) {
      switch (kind) {
        case AdType::Interstitial: cacheKinds.push_back(CacheTuType::interstitial); break;
        case AdType::FullScreen: cacheKinds.push_back(CacheTuType::fullscreen); break;
        case AdType::RewardedVideo: cacheKinds.push_back(CacheTuType::reward); break;
        // Both native kinds are looked up as popup units, because a native advert in this method
        // is shown as a full-screen popup. {RewardedVideo, NativePopup} becomes {reward,
        // native_popup}.
        case AdType::NativeAd:
        case AdType::NativePopup: cacheKinds.push_back(CacheTuType::native_popup); break;
        default: break;  // no caller passes another kind
      }
    }
    // From here on tu is the chosen unit, and the records, the show and the refill below all use
    // it instead of the one requested.
    tu = Cache().FindHighestEcpmTu(tu, cacheKinds);
    // This is a guess for units the cache does not know: an empty list or a leading RewardedVideo
    // gives RewardedVideo, anything else a random entry. It has to be settled before the lookup
    // below, which replaces it with the unit's own kind when there is one.
    AdType kind = adTypes.empty() ? AdType::RewardedVideo : adTypes.front();
    if (kind != AdType::RewardedVideo)
      kind = adTypes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(adTypes.size())))];
    if (std::optional<CacheTuType> own = Cache().FindTuType(tu)) kind = Convert(*own);
    engine::Log::Info(engine::Format("{0} final play TU：{1} AdType as：{2}", TAG, tu, AdTypeName(kind)));
    const std::string recordS = NewRecordId();
    // Written before the cache test, so a miss leaves a trace as well. One id then reads 2, 1 for
    // a normal show, 2, 0 for a miss, and 2, 1, 0 for a show that appeared but never closed.
    LogAdPoint(position, 2, tu, kind, recordS);
    engine::Log::Info(engine::Format("[VELMO]:StartFullScreenAd:tu:{0}", tu));
    const Velmo::Dictionary extra = Extra(position);

    if (!Facade().hasCache(tu)) {
      engine::Log::Warning("VelmoTuCache DoShowFullScreenAd failed for ad not cached");
      fail();
      LogAdPoint(position, 0, tu, kind, recordS);
      // The miss is answered without waiting for a load; this fills the unit for a later request.
      Cache().TryCacheTu(tu, Convert(kind));
      return;
    }
    const std::string what = engine::Format("show of {0} for {1}", tu, position);
    if (kind == AdType::NativeAd || kind == AdType::NativePopup) {
      auto end = ShowEnd::Make(
          what,
          [onAdDone, tu] {
            Run(onAdDone);
            // The caller is answered first and the refill comes after it, so the reply does not
            // depend on the next load.
            Cache().TryCacheTu(tu, CacheTuType::native_short);
          },
          [this, fail, position, tu, kind, recordS] {
            LogAdPoint(position, 0, tu, kind, recordS);
            fail();
          },
          [this, position, tu, kind, recordS] { LogAdPoint(position, 1, tu, kind, recordS); });
      Facade().showNativeAdByPopup(
          tu, "layout_infoflow_popup_fullscreen",
          std::make_shared<VLAdNativeListener>(nullptr, end->Shown(), end->Fail(), end->Done()), extra);
    } else if (kind == AdType::RewardedVideo) {
      auto end = ShowEnd::Make(
          what,
          [this, onAdDone, tu] {
            engine::Log::Info("VelmoTuCache showRewardedVideoAd closed");
            Run(onAdDone);
            // The show has used up the unit's advert, so the next one is requested at once under
            // the same kind.
            Cache().TryCacheTu(tu, CacheTuType::reward);
            OnMuteAudioAdFinish();
          },
          [this, fail, position, tu, kind, recordS] {
            engine::Log::Info("VelmoTuCache showRewardedVideoAd failed");
            fail();
            LogAdPoint(position, 0, tu, kind, recordS);
            // Also reached when the show failed before it appeared, so OnMuteAudioAdFinish can
            // come without an OnMuteAudioAdStart before it.
            OnMuteAudioAdFinish();
          },
          [this, position, tu, kind, recordS] {
            engine::Log::Info("VelmoTuCache showRewardedVideoAd shown");
            LogAdPoint(position, 1, tu, kind, recordS);
            OnMuteAudioAdStart();
          });
      Facade().showRewardedVideoAd(tu, std::make_shared<VLRewardAdCallback>(end->Done(), end->Fail(), end->Shown()),
                                   extra);
    } else {
      auto end = ShowEnd::Make(
          what,
          [this, onAdDone, tu, kind] {
            engine::Log::Info("VelmoTuCache showInterstitialAd closed");
            Run(onAdDone);
            // Full-screen and interstitial units share this branch and the same SDK call;
            // converting the kind back refills the unit as what it was.
            Cache().TryCacheTu(tu, Convert(kind));
            OnMuteAudioAdFinish();
          },
          [this, fail, position, tu, kind, recordS] {
            engine::Log::Info("VelmoTuCache showInterstitialAd failed");
            mIsInterstitialAdPlaying = false;
            fail();
            LogAdPoint(position, 0, tu, kind, recordS);
            OnMuteAudioAdFinish();
          },
          [this, position, tu, kind, recordS] {
            engine::Log::Info("VelmoTuCache showInterstitialAd shown");
            mIsInterstitialAdPlaying = true;
            LogAdPoint(position, 1, tu, kind, recordS);
            OnMuteAudioAdStart();
          });
      Facade().showInterstitialAd(
          tu, std::make_shared<VLInterstitialAdListener>(end->Done(), end->Fail(), end->Shown()), extra);
    }
  } catch (const std::exception& e) {
    // The log names the unit as it stood when the error came, which may already be the chosen one
    // rather than the one requested.
    engine::Log::Error(engine::Format("{0} show of {1} for {2} failed: {3}", TAG, tu, position, e.what()));
    // Not inside the caller's frame: the failure comes through the queue like any answer.
    AdManager::PostAction(fail);
  }
}

// ---- foreground, native, banner and own-network shows ----

void VelmoHelper::StartFeedsAd(int tu, const std::string& position, Action onAdDone, Action onAdFail) {
  const std::string recordS = NewRecordId();
  // Reward and banner are left out of the search; their cases at the end of the switch show
  // nothing.
  const std::vector<CacheTuType> candidates{CacheTuType::splash, CacheTuType::fullscreen, CacheTuType::interstitial,
                                            CacheTuType::native_short};
  const int best = Cache().FindHighestEcpmTu(tu, candidates);
  // A result below 1 means no better unit was found, and the requested one stays: with tu 40, a
  // best of 0 keeps 40 and a best of 57 replaces it.
  if (best >= 1) tu = best;
  const std::optional<CacheTuType> found = Cache().FindTuType(tu);
  if (!found) {
    engine::Log::Warning("VelmoTuCache StartFeedsAd find tu type failed. Use default type");
    engine::Log::Warning("VelmoTuCache StartFeedsAd all cache missed.Start Cache interstitial and fullscreen ad");
    // The kind is unknown here, so Splash stands in for it in both records. They share one id and
    // read 2, 0, like any other failed show.
    LogAdPoint(position, 2, tu, AdType::Splash, recordS);
    Cache().TryCacheTu(tu, CacheTuType::interstitial);
    Cache().TryCacheTu(tu, CacheTuType::fullscreen);
    LogAdPoint(position, 0, tu, AdType::Splash, recordS);
    return;
  }
  const CacheTuType kind = *found;
  LogAdPoint(position, 2, tu, Convert(kind), recordS);
  engine::Log::Info(engine::Format("{0} targetTuEcpm:{1} with ecpmLimit:{2}", TAG, Cache().PeekEcpmTu(tu),
                                   AB().GetSplashEcpmLimit()));
  const Velmo::Dictionary extra = Extra(position);
  const std::string what = engine::Format("foreground show of {0}", tu);
  switch (kind) {
    case CacheTuType::fullscreen:
    case CacheTuType::interstitial: {
      auto end = ShowEnd::Make(
          what,
          [this, onAdDone, tu, kind] {
            Run(onAdDone);
            Cache().TryCacheTu(tu, kind);
            OnMuteAudioAdFinish();
            // A closed foreground advert counts towards the interstitial gate's daily number and
            // starts its cool-down, so an interstitial does not follow directly. The native and
            // splash cases do the same when they close.
            InterAdUtils::OnInterAdShown();
          },
          [this, onAdFail, position, tu, kind, recordS] {
            Run(onAdFail);
            LogAdPoint(position, 0, tu, Convert(kind), recordS);
            OnMuteAudioAdFinish();
          },
          [this, position, tu, kind, recordS] {
            LogAdPoint(position, 1, tu, Convert(kind), recordS);
            OnMuteAudioAdStart();
          });
      Facade().showInterstitialAd(
          tu, std::make_shared<VLInterstitialAdListener>(end->Done(), end->Fail(), end->Shown()), extra);
      break;
    }
    case CacheTuType::native_short:
    case CacheTuType::native_popup:
      // The id is handed on so that the status 1 or 0 written by StartNativePopupAd joins the
      // status 2 written above.
      StartNativePopupAd(tu, "", nullptr, nullptr, [] { InterAdUtils::OnInterAdShown(); }, nullptr, position, recordS);
      break;
    case CacheTuType::splash:
      if (Cache().HasCacheTu(tu)) {
        engine::Log::Info("VelmoTuCache switch ad with splash ad win with cached.");
        // Splash goes to AdsExt with its own callbacks for shown, failed and closed, in that
        // order, and does not pass through a ShowEnd.
        AdsExt::Instance()->ShowSplashAd(
            tu,
            [this, position, tu, recordS] {
              engine::Log::Info("VelmoTuCache switch ad show splash ad success.");
              LogAdPoint(position, 1, tu, AdType::Splash, recordS);
            },
            [this, position, tu, recordS, onAdFail] {
              engine::Log::Info("VelmoTuCache switch ad show splash ad fail.");
              LogAdPoint(position, 0, tu, AdType::Splash, recordS);
              Run(onAdFail);
            },
            [tu, onAdDone] {
              engine::Log::Info("VelmoTuCache switch ad show splash ad close.");
              Run(onAdDone);
              InterAdUtils::OnInterAdShown();
              Cache().TryCacheTu(tu, CacheTuType::splash);
            },
            extra);
      } else {
        LogAdPoint(position, 0, tu, AdType::Splash, recordS);
        Run(onAdFail);
        engine::Log::Warning("VelmoTuCache splash ad has not cached.So do nothing.");
        // Filled for the next foreground; the request itself has already been answered as failed.
        Cache().TryCacheTu(tu, CacheTuType::splash);
      }
      break;
    case CacheTuType::reward:
    case CacheTuType::banner: break;  // nothing of these kinds is shown here
  }
}

// Shows the unit it is given, without choosing another or testing the cache. The caller must have
// settled both and written status 2 under recordS, since this method adds the outcome alone.
void VelmoHelper::StartNativePopupAd(int tu, const std::string&, Action onClick, Action onShow, Action onClose,
                                     Action onFail, const std::string& position, const std::string& recordS) {
  engine::Log::Info(engine::Format("{0} StartNativePopupAd tu:{1}", TAG, tu));
  auto end = ShowEnd::Make(
      engine::Format("native popup of {0}", tu),
      [onClose, tu] {
        Run(onClose);
        Cache().TryCacheTu(tu, CacheTuType::native_popup);
      },
      [this, onFail, position, tu, recordS] {
        Run(onFail);
        LogAdPoint(position, 0, tu, AdType::NativePopup, recordS);
      },
      [this, onShow, position, tu, recordS] {
        Run(onShow);
        LogAdPoint(position, 1, tu, AdType::NativePopup, recordS);
      });
  Facade().showNativeAdByPopup(
      tu, "layout_infoflow_popup",
      std::make_shared<VLAdNativeListener>(onClick, end->Shown(), end->Fail(), end->Done()), Extra(position));
}

void VelmoHelper::ShowInfoFlowAd(int tu, const std::string& uniqueId, AdManager::InfoFlowType type, int x, int y,
                                 int width, int height, UnitAction onShow, UnitAction onClose, UnitAction onClick,
                                 UnitAction onFail, const std::string& position) {
  Facade().onNativeAdViewShown(uniqueId);
  // The two methods order their callbacks differently: close comes before click here, click before
  // close in DoShowInfoFlowAd. The types are equal, so a wrong order would compile.
  DoShowInfoFlowAd(tu, uniqueId, type, x, y, width, height, std::move(onShow), std::move(onClick), std::move(onClose),
                   std::move(onFail), position);
}

void VelmoHelper::DoShowInfoFlowAd(int tu, const std::string& uniqueId, AdManager::InfoFlowType type, int x, int y,
                                   int width, int height, UnitAction onShow, UnitAction onClick, UnitAction onClose,
                                   UnitAction onFail, const std::string& position) {
  // The previous native view goes first, even if the new unit then turns out not to be cached.
  Facade().removeNativeAd();
  engine::Log::Info(
      engine::Format("[VELMO]:showInfoFlowAd:tu:{0},x:{1},y:{2},width:{3},height:{4}", tu, x, y, width, height));
  const int best = Cache().FindHighestEcpmTu(tu, {CacheTuType::native_short});
  if (best > 0) tu = best;
  // Remembered because the choice above may have changed the unit: asked for 40 with 57 as the
  // best, HideInfoFlowAd must refill 57. It is set before the cache test, so hiding after a miss
  // still fills the unit.
  mLastNativeTu = tu;
  const std::string recordS = NewRecordId();
  LogAdPoint(position, 2, tu, AdType::NativeAd, recordS);
  // Callbacks receive the chosen unit, which may differ from the one the caller passed.
  auto run = [tu](const UnitAction& a) {
    if (a) a(tu);
  };
  // A miss fails at once and starts no load here; a later HideInfoFlowAd with bCache set does
  // that.
  if (!Facade().hasCache(tu)) {
    engine::Log::Warning("VelmoTuCache DoShowInfoFlowAd failed for ad not cached");
    run(onFail);
    LogAdPoint(position, 0, tu, AdType::NativeAd, recordS);
    return;
  }
  // A strip stays up until it is hidden, so no ShowEnd with its close limit is used. The SDK's
  // events go straight to the callbacks, and repeated ones are passed on.
  Facade().showNativeAd(
      uniqueId, tu, InfoFlowLayout(type), static_cast<float>(x), static_cast<float>(y),
      Velmo::WFSizeModel(static_cast<float>(width), static_cast<float>(height)),
      std::make_shared<VLAdNativeListener>(
          [run, onClick] { run(onClick); },
          [this, run, onShow, position, tu, recordS] {
            run(onShow);
            LogAdPoint(position, 1, tu, AdType::NativeAd, recordS);
          },
          [this, run, onFail, position, tu, recordS] {
            run(onFail);
            LogAdPoint(position, 0, tu, AdType::NativeAd, recordS);
          },
          [run, onClose] { run(onClose); }),
      Extra(position));
}

void VelmoHelper::HideInfoFlowAd(int, const std::string& uniqueId, bool bCache) {
  Facade().onNativeAdViewHidden(uniqueId);
  // The unit argument is ignored in favour of the one last chosen; 0 means there is none to
  // refill.
  if (bCache && mLastNativeTu != 0) Cache().TryCacheTu(mLastNativeTu, CacheTuType::native_short);
}

void VelmoHelper::showBannerAd(int tu, int gravity, Action onShow, const std::string& position) {
  Facade().removeBannerAd();
  engine::Log::Info(engine::Format("[VELMO]:showBannerAd:tu:{0},gravity:{1}", tu, gravity));
  const int best = Cache().FindHighestEcpmTu(tu, {CacheTuType::banner});
  if (best > 0) tu = best;
  // Kept for hideBannerAd, which refills the chosen unit and not the one its caller names.
  lastBannerTu_ = tu;
  const Velmo::WFSizeModel size(0, 0);
  const std::string recordS = NewRecordId();
  LogAdPoint(position, 2, tu, AdType::Banner, recordS);
  // Used for a failed load as well as a failed show, so either one closes the record opened with
  // status 2.
  Action failed = [this, position, tu, recordS] { LogAdPoint(position, 0, tu, AdType::Banner, recordS); };
  Action show = [tu, size, onShow, failed, position] {
    Run(onShow);
    Facade().showBannerAd(tu, Velmo::BannerShowType::Bottom, size,
                          std::make_shared<VLAdBannerListener>(nullptr, nullptr, failed), Extra(position));
  };
  // A cached banner is shown within this call. Otherwise the show waits for the load and runs from
  // the advert queue, without a loading dialog.
  if (Facade().hasCache(tu)) show();
  else VelmoAdLoader::Instance()->LoadBannerAd(tu, size, std::make_shared<VLAdLoadListener>(show, failed, false, ""));
}

void VelmoHelper::hideBannerAd(int tu) {
  engine::Log::Info(engine::Format("hideBannerAd:{0}", tu));
  Facade().removeBannerAd();
  // The argument serves the log line alone; before the first banner the remembered unit is 0 and
  // nothing is loaded.
  if (lastBannerTu_ != 0) Cache().TryCacheTu(lastBannerTu_, CacheTuType::banner);
}

// Loads material and does not show it: onAdDone reports a finished load. The old cache is
// destroyed first, and just when a new request is allowed, so a refusal leaves it in place. A
// refusal fails inside this call, while load results come later through the queue.
void VelmoHelper::StartVarnelAd(int tu, Action onAdDone, Action onAdFailed) {
  engine::Log::Info(engine::Format("[Ad]VelmoHelper StartVarnelAd: tu:[{0}]", tu));
  if (Facade().allowRequestMaterial(tu)) {
    Facade().destroyVarnelCache(tu);
    Facade().loadVarnleAd(tu, std::make_shared<VLAdLoadListener>(onAdDone, onAdFailed, false, ""));
  } else {
    Run(onAdFailed);
  }
}
