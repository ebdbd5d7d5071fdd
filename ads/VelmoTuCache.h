#pragma once
// The advert-unit preload cache: keeps the SDK's advert units loaded by kind, preloads them in
// timed groups after launch, reloads units whose last load is 1500 s old, refills a kind after
// one of its adverts was shown, and answers which unit of some kinds to show (the SDK's best
// priced one, when it holds a loaded advert). Started by the launch sequence right after the
// advert front; main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/kit/MonoSingleton.h"
#include "engine/core/Routine.h"

class AdsExt;

class VelmoTuCache : public Korvane::MonoSingleton<VelmoTuCache> {
 public:
  enum class CacheTuType : std::int32_t {
    reward = 0,
    fullscreen = 1,
    interstitial = 2,
    native_short = 3,
    native_popup = 4,
    banner = 5,
    splash = 6,
  };
  static constexpr const char* TAG = "VelmoTuCache";
  static constexpr std::int64_t VideoAdRefreshLimit = 1500;
  static constexpr std::int64_t NativeRefreshTime = 1500;
  // A remote configuration is cut to these sizes (it is outside input).
  static constexpr size_t kMaxUnitsPerList = 64;
  static constexpr size_t kMaxQueueGroups = 16;

  // A set of units that keeps insertion order.
  using TuSet = std::vector<int>;

  struct CacheTuConfigModel {
    std::optional<std::vector<int>> rewarded_tu, interstitial_tu, feeded_tu, banner_tu, full_screen_tu, splash_tu;
    std::optional<std::vector<std::vector<int>>> post_queue;
  };
  // The text of "cache_tu_configure" read into the model; nothing when it is not one.
  static std::optional<CacheTuConfigModel> ParseConfig(const std::string& text, std::string* why = nullptr);

  void Init();
  bool IsInit() const { return isInit_; }

  int FindHighestEcpmTu(int tu, const std::vector<CacheTuType>& types);
  void TryCacheTu(int tu, CacheTuType tryType);
  void CacheTu(int tu, CacheTuType type);
  // The kind whose set holds the unit (banner, reward, interstitial, fullscreen, native tall,
  // native short, splash: the first wins); nothing when none does.
  std::optional<CacheTuType> FindTuType(int tu) const;
  const TuSet& GetCachedTuList(CacheTuType type) const;
  bool HasCacheTu(int tu) const;
  double PeekEcpmTu(int tu) const;
  static std::vector<CacheTuType> MapCacheTuTypes(CacheTuType t) { return {t}; }
  void Dump();
  static std::string ReadTimestampS(std::int64_t seconds);
  static const char* Name(CacheTuType type);

  bool IsLoadingTu(int tu) const { return mLoadingTu.count(tu) != 0; }
  const std::vector<std::vector<int>>& CacheQueue() const { return mCacheQueue; }
  std::int64_t LastLoadStart(CacheTuType type, int tu) const;

 private:
  void LoadCacheTuConfigFromKx();
  void UseBuiltInQueue();
  // Replaces one kind's units with a remote list and makes their SDK sources.
  void TakeRemoteUnits(CacheTuType type, const std::optional<std::vector<int>>& list,
                       void (AdsExt::*create)(const std::vector<int>&));
  void OnCacheTuEnd(int tu, CacheTuType type, bool success);
  TuSet& Set(CacheTuType type);
  std::map<int, std::int64_t>& Times(CacheTuType type);
  engine::Routine CoCacheAllTu();
  engine::Routine StartListener();
  engine::Routine CheckFillCacheGap(CacheTuType type);

  bool isInit_ = false;
  TuSet mRewardTuSet{862002, 862003};
  TuSet mFullTuSet{862006, 862007};
  TuSet mInterstitialTuSet{862004, 862005};
  TuSet mNativeTuShortSet{862008};
  TuSet mNativeTuTallSet;
  TuSet mBannerTuSet;
  TuSet mSplashTuSet{862015};
  std::map<int, std::int64_t> mRewardTuTimes, mFullScreenTuTimes, mInterstitialTuTimes, mNativeTuShortTimes,
      mNativeTuTallTimes, mBannerTuTimes, mSplashTuTimes;
  std::set<int> mLoadingTu;
  std::vector<std::vector<int>> mCacheQueue;
  AdsExt* mAdsExt = nullptr;
};
