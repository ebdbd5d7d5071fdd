// Stand-in of the engine's Android player class "com.molvar.player.MolvarPlayer" with the
// current activity (the game's own Android side), and the runtime-permission checks.
#include "android/AdvertPanel.h"
#include "android/AndroidDevice.h"
#include "android/JavaCollections.h"
#include "android/StandInObjects.h"
#include "engine/java/JavaInstance.h"
#include "engine/java/JavaRegistry.h"

namespace android {

namespace {

// The game's activity: notifications from the game are noted, runnables go to the UI
// thread, and the launch (cut-screen) advert is shown as a panel.
class GameActivity : public engine::JavaInstance {
 public:
  GameActivity(std::shared_ptr<AdvertSdk> sdk, engine::JavaLooper& ui)
      : JavaInstance("com.game.vantix.skelda.MainActivity") {
    for (const char* method : {"onMolvarClickUserAgreement", "onMolvarEnterHomePage"})
      Define(method, [method](const JavaArgs&) {
        AndroidDevice::Current().ActivityCalled(method);
        return JavaValue{};
      });
    Define("getPackageName", [](const JavaArgs&) { return JavaValue{std::string(AndroidDevice::kPackageName)}; });
    Define("runOnUiThread", [&ui](const JavaArgs& a) {
      JavaRef runnable = JavaArg<JavaRef>(a, 0);
      if (!runnable) throw engine::AndroidJavaException("java.lang.NullPointerException: runOnUiThread(null)");
      ui.Post([runnable] { runnable->Call("run", {}); });
      return JavaValue{};
    });
    // The stand-in opens no settings page; the intent is noted as the activity's call.
    Define("startActivity", [](const JavaArgs& a) {
      AndroidDevice::Current().ActivityCalled("startActivity " + JavaText(a.empty() ? JavaValue{} : a[0]));
      return JavaValue{};
    });
    Define("showCutScreenAd", [sdk](const JavaArgs& a) {
      sdk->Note("showCutScreenAd", a);
      const std::string unit = JavaArg<std::string>(a, 0);
      JavaRef listener = a.size() > 1 ? engine::FromJava<JavaRef>(a[1]) : nullptr;
      sdk->OnUiThread([sdk, unit, listener] {
        const AdvertSwitches s = sdk->switches();
        if (!s.fill || s.failDuringShow) {
          sdk->Answer(listener, "onShowFail");
          return;
        }
        int slot = 0;
        for (char c : unit)
          if (c >= '0' && c <= '9') slot = slot * 10 + (c - '0');
        sdk->OnMainThread([sdk, slot, listener] {
          AdvertPanel::Open(sdk, AdvertKind::Splash, slot, {nullptr, nullptr, listener, nullptr});
        });
      });
      return JavaValue{};
    });
  }
};

const bool registered = [] {
  engine::JavaClassDefinition player;
  player.name = "com.molvar.player.MolvarPlayer";
  player.staticFields["currentActivity"] = {[] { return JavaValue{AndroidDevice::Current().Activity()}; }, {}};
  engine::JavaRegistry::Register(std::move(player));

  // The runtime-permission facility of the engine's Android player.
  engine::JavaClassDefinition permission;
  permission.name = "com.molvar.player.MolvarPermission";
  permission.staticMethods["hasUserAuthorizedPermission"] = [](const JavaArgs& a) {
    return JavaValue{AndroidDevice::Current().HasPermission(JavaArg<std::string>(a, 0))};
  };
  permission.staticMethods["requestUserPermission"] = [](const JavaArgs& a) {
    AndroidDevice::Current().RequestPermission(JavaArg<std::string>(a, 0));
    return JavaValue{};
  };
  return engine::JavaRegistry::Register(std::move(permission));
}();

}  // namespace

JavaRef MakeActivity(std::shared_ptr<AdvertSdk> adverts, engine::JavaLooper& ui) {
  return std::make_shared<GameActivity>(std::move(adverts), ui);
}

}  // namespace android
