/*
 * Keeps configured advert units loaded ahead of need and picks the dearest loaded one when a show
 * asks. Init reads the remote configuration into per-type unit sets and a post queue, stamps load
 * times, then starts two routines: CoCacheAllTu loads the queue group by group, and StartListener
 * later reloads units whose last load start is too old. After a unit is used, TryCacheTu reloads
 * it and its type. Loads go through CacheTu, where mLoadingTu stops a second load of the same unit
 * until OnCacheTuEnd. An empty queue turns off the routines and TryCacheTu alike.
 */
#include "ads/VelmoTuCache.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "ads/AdsExt.h"
#include "ads/VLAdLoadListener.h"
#include "ads/VelmoAdLoader.h"
#include "core/kit/TimeUtil.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/data/JsonText.h"
#include "sdk/CrashReporter.h"
#include "sdk/Velmo.h"
#include "sdk/WFAdManager.h"

namespace {

using CacheTuType = VelmoTuCache::CacheTuType;
constexpr const char* TAG = VelmoTuCache::TAG;

// Whole seconds, so the stamps in Times and VideoAdRefreshLimit are compared in seconds.
std::int64_t Now() { return Korvane::TimeUtil::GetNowTimestampS(); }

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
  return out;
}

// A missing or null key gives nullopt, while an empty array gives an empty list. A wrong element
// type throws out of here and is caught in ParseConfig, which then rejects the whole
// configuration. An overlong list is cut rather than refused, keeping its first units.
std::optional<std::vector<int>> UnitList(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end() || it->is_null()) return std::nullopt;
  std::vector<int> units = it->get<std::vector<int>>();  // throws on a wrong type
  if (units.size() > VelmoTuCache::kMaxUnitsPerList) {
    engine::Log::Warning(engine::Format("{0} {1} lists {2} units, only the first {3} are kept", TAG, key, units.size(),
                                        VelmoTuCache::kMaxUnitsPerList));
    units.resize(VelmoTuCache::kMaxUnitsPerList);
  }
  return units;
}

}  // namespace

const char* VelmoTuCache::Name(CacheTuType type) {
  switch (type) {
    case CacheTuType::reward: return "reward";
    case CacheTuType::fullscreen: return "fullscreen";
    case CacheTuType::interstitial: return "interstitial";
    case CacheTuType::native_short: return "native_short";
    case CacheTuType::native_popup: return "native_popup";
    case CacheTuType::banner: return "banner";
    case CacheTuType::splash: return "splash";
  }
  return "unknown";
}

// All or nothing: one list of the wrong type yields nullopt and no partial model, so the caller
// can change its sets without fearing a half-read configuration. The reason goes to why, which may
// be null for errors raised in the try block.
std::optional<VelmoTuCache::CacheTuConfigModel> VelmoTuCache::ParseConfig(const std::string& text, std::string* why) {
  std::optional<nlohmann::json> doc = engine::JsonText::Parse(text, why);
  if (!doc) return std::nullopt;
  try {
    if (!doc->is_object()) throw std::invalid_argument("the configuration is not a JSON object");
    CacheTuConfigModel model;
    model.rewarded_tu = UnitList(*doc, "rewarded_tu");
    model.interstitial_tu = UnitList(*doc, "interstitial_tu");
    model.feeded_tu = UnitList(*doc, "feeded_tu");
    model.banner_tu = UnitList(*doc, "banner_tu");
    model.full_screen_tu = UnitList(*doc, "full_screen_tu");
    model.splash_tu = UnitList(*doc, "splash_tu");
    auto queue = doc->find("post_queue");
    if (queue != doc->end() && !queue->is_null()) {
      std::vector<std::vector<int>> groups = queue->get<std::vector<std::vector<int>>>();
      if (groups.size() > kMaxQueueGroups) {
        engine::Log::Warning(engine::Format("{0} post_queue lists {1} groups, only the first {2} are kept", TAG,
                                            groups.size(), kMaxQueueGroups));
        groups.resize(kMaxQueueGroups);
      }
      // Long groups are shortened without a warning, unlike the number of groups above.
      for (auto& group : groups)
        if (group.size() > kMaxUnitsPerList) group.resize(kMaxUnitsPerList);
      model.post_queue = std::move(groups);
    }
    return model;
  } catch (const std::exception& e) {
    if (why) *why = e.what();
    return std::nullopt;
  }
}

// Gives the live set, so callers can change it in place. A routine that suspends while walking it
// needs a copy. An enum value outside the list throws, whereas Name answers "unknown" because it
// serves the log.
VelmoTuCache::TuSet& VelmoTuCache::Set(CacheTuType type) {
  switch (type) {
    case CacheTuType::reward: return mRewardTuSet;
    case CacheTuType::fullscreen: return mFullTuSet;
    case CacheTuType::interstitial: return mInterstitialTuSet;
    case CacheTuType::native_short: return mNativeTuShortSet;
    case CacheTuType::native_popup: return mNativeTuTallSet;
    case CacheTuType::banner: return mBannerTuSet;
    case CacheTuType::splash: return mSplashTuSet;
  }
  throw std::out_of_range("type");
}

// The stamp is the start of the last load, or the time of Init for a unit not loaded since.
// Indexing the returned map with an unknown unit adds it with stamp 0, which the sweep in
// StartListener reads as very old.
std::map<int, std::int64_t>& VelmoTuCache::Times(CacheTuType type) {
  switch (type) {
    case CacheTuType::reward: return mRewardTuTimes;
    case CacheTuType::fullscreen: return mFullScreenTuTimes;
    case CacheTuType::interstitial: return mInterstitialTuTimes;
    case CacheTuType::native_short: return mNativeTuShortTimes;
    case CacheTuType::native_popup: return mNativeTuTallTimes;
    case CacheTuType::banner: return mBannerTuTimes;
    case CacheTuType::splash: return mSplashTuTimes;
  }
  throw std::out_of_range("type");
}

// Uses find, not indexing, so asking about an unknown unit returns 0 without adding an entry.
std::int64_t VelmoTuCache::LastLoadStart(CacheTuType type, int tu) const {
  const auto& times = const_cast<VelmoTuCache*>(this)->Times(type);
  auto it = times.find(tu);
  return it == times.end() ? 0 : it->second;
}

const VelmoTuCache::TuSet& VelmoTuCache::GetCachedTuList(CacheTuType type) const {
  switch (type) {
    case CacheTuType::reward: return mRewardTuSet;
    case CacheTuType::fullscreen: return mFullTuSet;
    case CacheTuType::interstitial: return mInterstitialTuSet;
    case CacheTuType::native_short:
    case CacheTuType::native_popup: return mNativeTuShortSet;
    case CacheTuType::banner: return mBannerTuSet;
    case CacheTuType::splash: return mSplashTuSet;
  }
  throw std::out_of_range("type");
}

// The order of the list decides for a unit configured under several types: the first match wins. A
// unit in both the interstitial and fullscreen sets is reported as interstitial, and is then
// loaded and stamped as that.
std::optional<CacheTuType> VelmoTuCache::FindTuType(int tu) const {
  for (CacheTuType type : {CacheTuType::banner, CacheTuType::reward, CacheTuType::interstitial,
                           CacheTuType::fullscreen, CacheTuType::native_popup, CacheTuType::native_short,
                           CacheTuType::splash}) {
    const TuSet& set = const_cast<VelmoTuCache*>(this)->Set(type);
    if (std::find(set.begin(), set.end(), tu) != set.end()) return type;
  }
  return std::nullopt;
}

// Asks the SDK at the moment of the call. Being in one of the sets here means that a unit is
// configured, not that an advert is loaded for it.
bool VelmoTuCache::HasCacheTu(int tu) const { return Velmo::WFAdManager::Instance().hasCache(tu); }
double VelmoTuCache::PeekEcpmTu(int tu) const { return Velmo::WFAdManager::Instance().getEcpmWithTu(tu); }

// The order matters. mAdsExt must be set before the configuration is read, because TakeRemoteUnits
// creates the sources through it and skips that step when it is null. The stamps come after the
// sets are filled and before the routines start, so a unit outside the queue counts as fresh from
// now instead of overdue since 0.
void VelmoTuCache::Init() {
  engine::Log::Info("VelmoTuCache Init");
  isInit_ = true;
  mAdsExt = AdsExt::Instance().get();
  LoadCacheTuConfigFromKx();
  const std::int64_t now = Now();
  for (CacheTuType type : {CacheTuType::reward, CacheTuType::fullscreen, CacheTuType::native_popup,
                           CacheTuType::native_short, CacheTuType::banner, CacheTuType::interstitial,
                           CacheTuType::splash})
    for (int tu : Set(type)) Times(type)[tu] = now;
  StartRoutine(CoCacheAllTu());
  StartRoutine(StartListener());
}

// Appends to the queue and leaves the type sets alone. CoCacheAllTu loads these units only if
// FindTuType finds them in some set.
void VelmoTuCache::UseBuiltInQueue() {
  mCacheQueue.push_back({862002, 862004, 862008, 862006});
  mCacheQueue.push_back({862003, 862005, 862007, 862015});
}

// An empty text or one that fails to parse falls back to the built-in queue and keeps the sets as
// they were. A parsed one takes over fully: the types handled below lose their former units even
// if their list is missing, and without post_queue the queue ends empty, which stops preloading,
// sweeping and refilling.
void VelmoTuCache::LoadCacheTuConfigFromKx() {
  const std::string text = Velmo::Velmo::Instance().ABTest().GetParamStringValue("cache_tu_configure", "");
  engine::Log::Info("VelmoTuCache: load tu config from kx " + text);
  if (text.empty()) {
    UseBuiltInQueue();
    return;
  }
  std::string why;
  std::optional<CacheTuConfigModel> model = ParseConfig(text, &why);
  if (!model) {
    engine::Log::Error(why);
    sdk::CrashReporter::ReportException("LoadCacheTuConfigFromKx parse model error", why);
    UseBuiltInQueue();
    return;
  }
  TakeRemoteUnits(CacheTuType::reward, model->rewarded_tu, &AdsExt::CreateIncentiveSource);
  TakeRemoteUnits(CacheTuType::fullscreen, model->full_screen_tu, &AdsExt::CreatePopupSource);
  TakeRemoteUnits(CacheTuType::native_short, model->feeded_tu, &AdsExt::CreateEmbeddedSource);
  TakeRemoteUnits(CacheTuType::interstitial, model->interstitial_tu, &AdsExt::CreatePopupSource);
  TakeRemoteUnits(CacheTuType::banner, model->banner_tu, &AdsExt::CreateStripSource);
  TakeRemoteUnits(CacheTuType::splash, model->splash_tu, &AdsExt::CreateSplashSource);
  mCacheQueue.clear();
  if (model->post_queue)
    for (const auto& group : *model->post_queue) mCacheQueue.push_back(group);
}

// Clears first, so a missing or empty list leaves the type with no units. The source creator gets
// the list as configured, while the set drops repeats and keeps the order: {5, 7, 5} is passed on
// whole but stored as {5, 7}.
void VelmoTuCache::TakeRemoteUnits(CacheTuType type, const std::optional<std::vector<int>>& list,
                                   void (AdsExt::*create)(const std::vector<int>&)) {
  TuSet& set = Set(type);
  set.clear();
  if (!list || list->empty()) return;
  if (mAdsExt) (mAdsExt->*create)(*list);
  for (int tu : *list)
    if (std::find(set.begin(), set.end(), tu) == set.end()) set.push_back(tu);
}

engine::Routine VelmoTuCache::CoCacheAllTu() {
  if (mCacheQueue.empty()) co_return;
  // Walks a copy, because mCacheQueue may change while the routine is suspended.
  const std::vector<std::vector<int>> queue = mCacheQueue;
  for (const std::vector<int>& group : queue) {
    for (int tu : group) {
      if (std::optional<CacheTuType> type = FindTuType(tu)) {
        CacheTu(tu, *type);
      } else {
        engine::Log::Warning(engine::Format("{0} CoCacheAllTu {1} {2} for type not found", TAG, tu,
                                            engine::Format("{0} FindTuType error tu {1}", TAG, tu)));
      }
      // The pause follows unknown units too. With a group of four, the next group starts after 4 x
      // 0.8 + 60 = 63.2 seconds.
      co_await engine::WaitForSeconds{0.8f};
    }
    co_await engine::WaitForSeconds{60.0f};
  }
}

// The queue is checked once, after the first 360 seconds. If it is empty then, the routine ends
// and no sweep runs, even if the queue is filled later. Otherwise it sweeps all types, pausing 5
// seconds between passes.
engine::Routine VelmoTuCache::StartListener() {
  co_await engine::WaitForSeconds{360.0f};
  if (mCacheQueue.empty()) {
    engine::Log::Warning("VelmoTuCache don't have any tu to cache");
    co_return;
  }
  engine::Log::Info(engine::Format("{0}:cachetuManager startListener, mrewardCount:{1},mfullscreenCount:{2},", TAG,
                                   mRewardTuTimes.size(), mFullScreenTuTimes.size()) +
                    engine::Format("mBannerCount:{0},mNativeWideCount:{1},mNativeHighCount:{2}", mBannerTuTimes.size(),
                                   mNativeTuShortTimes.size(), mNativeTuTallTimes.size()));
  static constexpr std::pair<CacheTuType, const char*> kSweep[] = {
      {CacheTuType::reward, "RewardAd"},      {CacheTuType::fullscreen, "FullScreenAd"},
      {CacheTuType::interstitial, "TableScreenTu"}, {CacheTuType::banner, "BannerAd"},
      {CacheTuType::native_popup, "NativeAd"}, {CacheTuType::native_short, "NativeAd"},
      {CacheTuType::splash, "SplashAd"}};
  while (true) {
    const std::int64_t now = Now();
    for (const auto& [type, label] : kSweep) {
      const TuSet units = Set(type);
      for (int tu : units) {
        const std::int64_t last = Times(type)[tu];
        // The first test covers a device clock that was set back. With last at 1000 and now at
        // 900, the age test alone would hold the unit back until the clock passed 1000 plus the
        // limit; here it reloads at once and gets the new time as its stamp.
        if (now < last || now >= last + VideoAdRefreshLimit) {
          engine::Log::Info(engine::Format(std::string("{0} ") + label + " {1} refresh for time limit: lastTime {2} & nowTime {3}",
                                           TAG, tu, ReadTimestampS(last), ReadTimestampS(now)));
          CacheTu(tu, type);
        }
      }
    }
    co_await engine::WaitForSeconds{5.0f};
  }
}

// Starts a load whether or not the unit already has a cached advert; callers that care check
// HasCacheTu first. The guard goes by unit alone, so a unit loading as one type is also refused as
// another, and a refused call leaves its stamp unchanged.
void VelmoTuCache::CacheTu(int tu, CacheTuType type) {
  if (mLoadingTu.count(tu)) {
    engine::Log::Warning(engine::Format("{0} CacheTu {1} _ {2} is loading so do nothing.", TAG, tu, Name(type)));
    return;
  }
  engine::Log::Info(engine::Format("{0} CacheTu begin: {1} _ {2}", TAG, tu, Name(type)));
  // Marked before the loader is called, so that a callback arriving during the call finds the mark
  // and removes it.
  mLoadingTu.insert(tu);
  // The callback reaches the cache through self and does nothing if get() yields null by then.
  engine::Ref<VelmoTuCache> self(this);
  auto end = [self, tu, type](bool success) {
    if (VelmoTuCache* cache = self.get()) cache->OnCacheTuEnd(tu, type, success);
  };
  auto listener = std::make_shared<VLAdLoadListener>([end] { end(true); }, [end] { end(false); }, false, "");
  VelmoAdLoader& loader = *VelmoAdLoader::Instance();
  switch (type) {
    case CacheTuType::reward: loader.LoadRewardedVideoAd(tu, listener); break;
    case CacheTuType::fullscreen:
    case CacheTuType::interstitial: loader.LoadInterstitialAd(tu, listener); break;
    case CacheTuType::native_short: loader.LoadNativeAd(tu, {900, 0}, listener); break;
    case CacheTuType::native_popup: loader.LoadNativeAd(tu, {900, 471}, listener); break;
    case CacheTuType::banner: loader.LoadBannerAd(tu, {0, 0}, listener); break;
    case CacheTuType::splash: loader.LoadSplashAd(tu, listener); break;
  }
  // Stamped at the start and not on success, so a failed load also waits out the refresh limit
  // before the sweep tries it again. TryCacheTu can reload it sooner.
  Times(type)[tu] = Now();
}

// Success and failure both release the unit; without this, CacheTu would refuse it from then on. A
// failure is not retried here.
void VelmoTuCache::OnCacheTuEnd(int tu, CacheTuType type, bool success) {
  mLoadingTu.erase(tu);
  engine::Log::Info(engine::Format("{0} CacheTu end: {1} _ {2} load {3}", TAG, tu, Name(type), success ? "suc" : "fail"));
}

// The configured type overrides tryType, which counts only for a unit found in no set. Such a unit
// is not loaded itself, but the other units of tryType are still refilled.
void VelmoTuCache::TryCacheTu(int tu, CacheTuType tryType) {
  engine::Log::Info(engine::Format("{0} TryCacheTu: {1} with {2}", TAG, tu, Name(tryType)));
  if (mCacheQueue.empty()) {
    engine::Log::Warning(
        engine::Format("{0} don't cache {1} with {2} for cache queue is empty", TAG, tu, Name(tryType)));
    return;
  }
  CacheTuType kind = tryType;
  if (std::optional<CacheTuType> found = FindTuType(tu)) {
    kind = *found;
    CacheTu(tu, kind);
  } else {
    engine::Log::Warning(engine::Format("{0} try cache TU {1} failed for not in Cache Config List", TAG, tu));
  }
  // The refill walks the whole type, including the unit just requested; while that load is
  // running, mLoadingTu makes CacheTu skip it.
  StartRoutine(CheckFillCacheGap(kind));
}

engine::Routine VelmoTuCache::CheckFillCacheGap(CacheTuType type) {
  engine::Log::Info(engine::Format("{0} CheckFillCacheGap {1} 查找是否有空缺的缓存位，重新缓存", TAG, Name(type)));
  const TuSet units = Set(type);
  if (type == CacheTuType::splash) {
    for (int tu : units) {
      if (HasCacheTu(tu)) continue;
      CacheTu(tu, type);
      engine::Log::Info(engine::Format("{0} CheckFillCacheGap splash {1}", TAG, tu));
      co_await engine::WaitForSeconds{0.8f};
    }
    co_return;
  }
  const char* label = type == CacheTuType::native_popup   ? "native_tall"
                      : type == CacheTuType::native_short ? "native_short"
                                                          : Name(type);
  for (int tu : units) {
    engine::Log::Info(engine::Format(std::string("{0} CheckFillCacheGap ") + label + " {1} skipCacheCheck", TAG, tu));
    CacheTu(tu, type);
    co_await engine::WaitForSeconds{0.8f};
  }
}

// Collects the units of the given types without repeats and lets the SDK name the dearest. The
// result is not sure to be loaded: if the winner has no cache, the answer is tu, cached or not, so
// the caller must still check.
int VelmoTuCache::FindHighestEcpmTu(int tu, const std::vector<CacheTuType>& types) {
  std::vector<int> candidates;
  std::vector<std::string> typeNames;
  for (CacheTuType type : types) {
    typeNames.push_back(Name(type));
    for (int unit : GetCachedTuList(type))
      if (std::find(candidates.begin(), candidates.end(), unit) == candidates.end()) candidates.push_back(unit);
  }
  if (candidates.empty()) {
    engine::Log::Warning("VelmoTuCache TUCache not found cached TU!!!!");
    return tu;
  }
  // The requested unit competes even if its type is not among those given. With candidates {11,
  // 12} and tu 13, all three are compared; if 12 wins and is cached the answer is 12, else 13. A
  // tu of 0 or less stays out of the comparison but is still the fallback.
  if (tu > 0 && std::find(candidates.begin(), candidates.end(), tu) == candidates.end()) candidates.push_back(tu);
  Velmo::WFAdManager& facade = Velmo::WFAdManager::Instance();
  const int best = facade.getHighestEcpmMaterialSpace(candidates);
  const int answer = facade.hasCache(best) ? best : tu;
  std::vector<std::string> units;
  for (int unit : candidates) units.push_back(std::to_string(unit));
  engine::Log::Info(engine::Format("{0} 原始TU：{1},是否拉取到了：{2};Max ecpm TU：{3};参与比价的TU：{4};参与比价的类型：{5}", TAG, tu,
                                   facade.hasCache(tu), answer, Join(units), Join(typeNames)));
  return answer;
}

// Pads with zeros to a fixed width, so month 3 prints as 03 and log times line up.
std::string VelmoTuCache::ReadTimestampS(std::int64_t seconds) {
  const Korvane::LocalDateTime t = Korvane::TimeUtil::DateTimeFromTimestampS(seconds);
  return engine::Format("{0:D4}-{1:D2}-{2:D2} {3:D2}:{4:D2}:{5:D2}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

void VelmoTuCache::Dump() {
  engine::Log::Info("VelmoTuCache -------------------DUMP------------------------- ");
  static constexpr std::pair<CacheTuType, const char*> kKinds[] = {
      {CacheTuType::reward, "RewardTu"},         {CacheTuType::fullscreen, "FullScreenTu"},
      {CacheTuType::interstitial, "InterstitialTu"}, {CacheTuType::native_popup, "NativeHighTu"},
      {CacheTuType::native_short, "NativeWideTu"}, {CacheTuType::splash, "SplashTu"}};
  bool first = true;
  for (const auto& [type, label] : kKinds) {
    if (!first) engine::Log::Info("VelmoTuCache ---------------------------------------------- ");
    first = false;
    // Only the capital letter in "last Sync" differs between the types, which matters to a
    // case-sensitive log search.
    const bool older = type == CacheTuType::reward || type == CacheTuType::fullscreen;
    // The price reads -2 while mAdsExt is null, as it can be before Init.
    for (int tu : Set(type))
      engine::Log::Info(engine::Format(std::string("{0} ") + label + " {1} Cached:{2} " +
                                           (older ? "last Sync" : "last sync") + " at {3} with ecpm {4}",
                                       TAG, tu, HasCacheTu(tu), ReadTimestampS(Times(type)[tu]),
                                       mAdsExt ? mAdsExt->PeekMaterialEcpm(tu) : -2.0));
  }
  std::vector<std::string> loading;
  for (int tu : mLoadingTu) loading.push_back(std::to_string(tu));
  engine::Log::Info("VelmoTuCache Loading TU : " + Join(loading));
  engine::Log::Info("VelmoTuCache -------------------END-------------------------- ");
}
