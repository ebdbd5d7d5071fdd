// Stand-ins of the SDK's material (advert) manager and its mediation manager. Loads answer
// on the thread that calls them (the bridge's worker), shows on the Android UI thread.
#include <memory>

#include "android/AdvertSdk.h"
#include "android/JavaCollections.h"
#include "android/StandInObjects.h"
#include "engine/java/JavaInstance.h"

namespace android {

namespace {

// Builds two Java objects as tables of named lambdas around one shared AdvertSdk. Apart from
// getMediationManager, a call is first noted with its arguments, then becomes a load, a show or a
// query on the AdvertSdk, or gets a fixed answer. Listeners arrive as positional arguments and are
// passed on with the names of the methods to call on them, so argument order is the contract to
// keep. The mediation object is handed to the material manager at construction and must therefore
// exist first.
class MaterialManager : public engine::JavaInstance {
 public:
  MaterialManager(std::shared_ptr<AdvertSdk> adverts, JavaRef mediation)
      : JavaInstance("com.wenfold.business.func.ostrel.OstrelManager"), sdk_(std::move(adverts)), mediation_(std::move(mediation)) {
    // Copies from the member because `adverts` has already been moved from and is null here. The
    // lambdas hold this pointer by value, which keeps the AdvertSdk alive as long as they exist.
    auto sdk = sdk_;
    Define("requestMaterialBySourceName", [sdk](const JavaArgs& a) {
      sdk->Note("requestMaterialBySourceName", a);
      sdk->Load(JavaArg<std::int32_t>(a, 0), RefAt(a, 1), "onFinished", "onFailed");
      return JavaValue{};
    });
    Define("setTemplateSize", [sdk](const JavaArgs& a) {
      sdk->Note("setTemplateSize", a);
      return JavaValue{};
    });
    Define("hasCache", [sdk](const JavaArgs& a) {
      sdk->Note("hasCache", a);
      return JavaValue{sdk->HasCache(JavaArg<std::int32_t>(a, 0))};
    });
    Define("getHighestEcpmMaterialSpace", [sdk](const JavaArgs& a) {
      sdk->Note("getHighestEcpmMaterialSpace", a);
      // A call without arguments passes an empty value, since reading a[0] would be out of bounds.
      // The cast makes the answer a 32-bit Java int.
      return JavaValue{static_cast<std::int32_t>(sdk->HighestEcpm(JavaIntList(a.empty() ? JavaValue{} : a[0])))};
    });
    Define("allowRequestMaterial", [sdk](const JavaArgs& a) {
      sdk->Note("allowRequestMaterial", a);
      return JavaValue{true};
    });
    // (activity, slot, reward, click, close, fetch, record, map, map) or (slot, reward, click,
    // close, fetch, record).
    Define("showIncentive", [sdk](const JavaArgs& a) {
      sdk->Note("showIncentive", a);
      // Only a count of nine means that an activity comes first; any other count is read as the
      // short form. With nine, the slot is argument 1 and reward, click, close and fetch are 2 to
      // 5; otherwise they are 0 and 1 to 4.
      const size_t at = a.size() == 9 ? 1 : 0;
      // The listeners are reordered to fetch, click, close, reward, the order showMaterialByPopup
      // uses too.
      sdk->ShowFullScreen(AdvertKind::Rewarded, JavaArg<std::int32_t>(a, at),
                          {RefAt(a, at + 4), RefAt(a, at + 2), RefAt(a, at + 3), RefAt(a, at + 1)});
      return JavaValue{};
    });
    // (slot, click, close, fetch, reward, record, map, map).
    Define("showMaterialByPopup", [sdk](const JavaArgs& a) {
      sdk->Note("showMaterialByPopup", a);
      // Here reward comes after fetch in the Java call, so the indexes differ from showIncentive
      // although the resulting listener order is the same.
      sdk->ShowFullScreen(AdvertKind::Interstitial, JavaArg<std::int32_t>(a, 0),
                          {RefAt(a, 3), RefAt(a, 1), RefAt(a, 2), RefAt(a, 4)});
      return JavaValue{};
    });
    for (const char* fetch : {"fetchIncentiveMaterialByNet", "fetchPopupMaterialByNet", "fetchEmbeddedMaterialByNet",
                              "fetchStripMaterialByNet"}) {
      // Capturing the bare pointer is enough: the names are string literals, which live as long as
      // the program.
      Define(fetch, [sdk, fetch](const JavaArgs& a) {
        sdk->Note(fetch, a);
        // Unlike requestMaterialBySourceName, these loads report through onSuccess and pass along
        // one empty value.
        sdk->Load(JavaArg<std::int32_t>(a, 0), RefAt(a, 1), "onSuccess", "onFailed", {JavaValue{}});
        return JavaValue{};
      });
    }
    for (const char* ssp : {"sendSSPRequest", "sendSSPFill", "sendSSPEd", "sendSSPClick"}) {
      Define(ssp, [sdk, ssp](const JavaArgs& a) {
        sdk->Note(ssp, a);
        return JavaValue{};
      });
    }
    // Captures `this` because a JavaRef to itself, kept in its own table, would stop the object
    // from ever being freed.
    Define("getMediationManager", [this](const JavaArgs&) { return JavaValue{mediation_}; });
  }

 private:
  std::shared_ptr<AdvertSdk> sdk_;
  JavaRef mediation_;
};

// Only peekMaterialEcpm reads from the AdvertSdk; creating sources and setting the cache list
// leave a note and nothing else.
class MediationManager : public engine::JavaInstance {
 public:
  explicit MediationManager(std::shared_ptr<AdvertSdk> sdk)
      : JavaInstance("com.android.utils.ostrel.sdk.MediationManager") {
    Define("peekMaterialEcpm", [sdk](const JavaArgs& a) {
      sdk->Note("peekMaterialEcpm", a);
      return JavaValue{sdk->PeekEcpm(JavaArg<std::int32_t>(a, 0))};
    });
    for (const char* method : {"createIncentiveSource", "createPopupSource", "createSplashSource", "createStripSource",
                               "createEmbeddedSource", "setCacheTuList"}) {
      Define(method, [sdk, method](const JavaArgs& a) {
        sdk->Note(method, a);
        return JavaValue{};
      });
    }
  }
};

}  // namespace

// The mediation object is fixed for the life of the manager, and a null one would be answered as
// null.
JavaRef MakeMaterialManager(std::shared_ptr<AdvertSdk> adverts, JavaRef mediation) {
  return std::make_shared<MaterialManager>(std::move(adverts), std::move(mediation));
}

JavaRef MakeMediationManager(std::shared_ptr<AdvertSdk> adverts) {
  return std::make_shared<MediationManager>(std::move(adverts));
}

}  // namespace android
