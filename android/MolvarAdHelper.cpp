// Stand-in of the SDK's view helper "com.wenfold.business.func.ostrel.MolvarAdHelper": banner,
// native and icon advert views and the publisher's own-network (Varnel) adverts. Its methods
// are static; an object made on the main thread binds them to that runtime's SDK, so calls
// through it work from the UI and worker threads.
#include <memory>

#include "android/AdvertPanel.h"
#include "android/AdvertSdk.h"
#include "android/AndroidDevice.h"
#include "android/StandInObjects.h"
#include "engine/java/JavaInstance.h"
#include "engine/java/JavaRegistry.h"

namespace android {

namespace {

class MolvarAdHelper : public engine::JavaInstance {
 public:
  explicit MolvarAdHelper(std::shared_ptr<AdvertSdk> sdk) : JavaInstance("com.wenfold.business.func.ostrel.MolvarAdHelper") {
    // Views: the listener is told at once, on the calling (UI) thread.
    DefineStatic("showBannerAd", [sdk](const JavaArgs& a) {
      sdk->Note("showBannerAd", a);
      sdk->Answer(RefAt(a, 4), sdk->switches().fill ? "onShown" : "onShowFailed",
                  sdk->switches().fill ? JavaArgs{} : JavaArgs{JavaValue{-1}});
      return JavaValue{};
    });
    DefineStatic("showNativeAd", [sdk](const JavaArgs& a) {
      sdk->Note("showNativeAd", a);
      const JavaRef listener = RefAt(a, 8);  // ninth in both the layout and the style form
      sdk->Answer(listener, sdk->switches().fill ? "onShown" : "onShowFailed",
                  sdk->switches().fill ? JavaArgs{} : JavaArgs{JavaValue{-1}});
      return JavaValue{};
    });
    DefineStatic("showNativeAdByPopup", [sdk](const JavaArgs& a) {
      sdk->Note("showNativeAdByPopup", a);
      const JavaRef listener = RefAt(a, 3);
      const AdvertSwitches s = sdk->switches();
      if (!s.fill || s.failDuringShow) {
        sdk->Answer(listener, "onShowFailed", {JavaValue{-1}});
        return JavaValue{};
      }
      const int slot = JavaArg<std::int32_t>(a, 0);
      // The panel tells the native listener (shown, click, close) through its click slot.
      sdk->OnMainThread([sdk, slot, listener] {
        AdvertPanel::Open(sdk, AdvertKind::NativePopup, slot, {nullptr, listener, nullptr, nullptr});
      });
      return JavaValue{};
    });
    for (const char* method : {"removeBannerAd", "removeNativeAd", "onNativeAdViewShown", "onNativeAdViewHidden",
                               "destroyIconAd", "clickOnCurrentIconAd", "destroyVarnelCache",
                               "recordVarnelAdImpression", "clickVarnelAd"}) {
      DefineStatic(method, [sdk, method](const JavaArgs& a) {
        sdk->Note(method, a);
        return JavaValue{};
      });
    }
    DefineStatic("fetchIconAdByNet", [sdk](const JavaArgs& a) {
      sdk->Note("fetchIconAdByNet", a);
      sdk->Load(JavaArg<std::int32_t>(a, 0), RefAt(a, 1), "onSuccess", "onFailed", {JavaValue{}});
      return JavaValue{};
    });
    DefineStatic("loadVarnelAd", [sdk](const JavaArgs& a) {
      sdk->Note("loadVarnelAd", a);
      sdk->Load(JavaArg<std::int32_t>(a, 0), RefAt(a, 1), "onFinished", "onFailed");
      return JavaValue{};
    });
    DefineStatic("hasVarnelCache", [sdk](const JavaArgs& a) {
      sdk->Note("hasVarnelCache", a);
      return JavaValue{sdk->HasCache(JavaArg<std::int32_t>(a, 0))};
    });
    for (const char* method : {"getCurrentIconAdImageUrl", "getVarnelIconUrl", "getVarnelAppName", "getVarnelPkgName",
                               "getVarnelPID"}) {
      DefineStatic(method, [sdk, method](const JavaArgs& a) {
        sdk->Note(method, a);
        return JavaValue{std::string()};
      });
    }
    for (const char* method : {"getVarnelSSPId", "getVarnelMediaType"}) {
      DefineStatic(method, [sdk, method](const JavaArgs& a) {
        sdk->Note(method, a);
        return JavaValue{std::int32_t{0}};
      });
    }
    DefineStatic("getVarnelEcpm", [sdk](const JavaArgs& a) {
      sdk->Note("getVarnelEcpm", a);
      return JavaValue{sdk->PeekEcpm(JavaArg<std::int32_t>(a, 0))};
    });
  }
};

const bool registered = [] {
  engine::JavaClassDefinition d;
  d.name = "com.wenfold.business.func.ostrel.MolvarAdHelper";
  d.construct = [](const JavaArgs&) -> JavaRef {
    return std::make_shared<MolvarAdHelper>(AndroidDevice::Current().Adverts());
  };
  return engine::JavaRegistry::Register(std::move(d));
}();

}  // namespace

}  // namespace android
