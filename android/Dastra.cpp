// Stand-in of the SDK's service class "com.wenfold.business.dastra": the A/B manager
// (kxalter) with parameters from the data folder's settings file, the channel code, the
// privacy state and the player's personalisation choices.
#include "android/AndroidDevice.h"
#include "android/StandInObjects.h"
#include "engine/java/JavaInstance.h"
#include "engine/java/JavaRegistry.h"

namespace android {

namespace {

// Called by the game on its main thread.
class Kxalter : public engine::JavaInstance {
 public:
  // Holds no parameters of its own: the lookups go to the current device on each call, so a value
  // set there later is seen at once.
  Kxalter() : JavaInstance("com.wenfold.business.func.kxalter.Kxalter") {
    // Exactly the default passed when the parameter is not set.
    Define("getParamStringValue", [](const JavaArgs& a) {
      return JavaValue{AndroidDevice::Current().ABParam(JavaArg<std::string>(a, 0), JavaArg<std::string>(a, 1))};
    });
    Define("getParamBoolValue", [](const JavaArgs& a) {
      const bool fallback = JavaArg<bool>(a, 1);
      // Only the exact texts "true" and "false" count. An unset name, or a text such as "1" or
      // "True", gives the caller's default.
      const std::string text = AndroidDevice::Current().ABParam(JavaArg<std::string>(a, 0), "");
      if (text == "true") return JavaValue{true};
      if (text == "false") return JavaValue{false};
      return JavaValue{fallback};
    });
    Define("triggerDiversion", [](const JavaArgs& a) {
      AndroidDevice::Current().TriggerDiversion(JavaArg<std::string>(a, 0));
      return JavaValue{};
    });
    Define("belongsToExperiment", [](const JavaArgs&) { return JavaValue{false}; });
    Define("getExperimentMark", [](const JavaArgs&) { return JavaValue{std::string()}; });
  }
};

class Dastra : public engine::JavaInstance {
 public:
  Dastra() : JavaInstance("com.wenfold.business.dastra") {}
};

class DastraExt : public engine::JavaInstance {
 public:
  DastraExt() : JavaInstance("com.wenfold.business.dastra$Ext") {}
};

// Runs while the program's statics are initialised, so the class can be found by name without a
// setup call. The handlers ask for the current device when called and capture nothing here,
// because no runtime need exist yet.
const bool registered = [] {
  engine::JavaClassDefinition d;
  d.name = "com.wenfold.business.dastra";
  d.staticMethods["kxalter"] = [](const JavaArgs&) {
    AndroidDevice& device = AndroidDevice::Current();
    // Starts the activation clock, so fetching the A/B manager is enough to make a token available
    // after the delay.
    device.TouchSdk();
    return JavaValue{device.ABManager()};
  };
  d.staticMethods["getChannelCode"] = [](const JavaArgs&) {
    return JavaValue{std::string(AndroidDevice::kChannelCode)};
  };
  d.staticMethods["getToken"] = [](const JavaArgs&) {
    std::string token = AndroidDevice::Current().Token();
    // Java callers get null, not an empty text, until the user is activated.
    return token.empty() ? JavaValue{} : JavaValue{token};
  };
  // Accepts the state and keeps nothing; the two personalisation setters below do store their
  // choice.
  d.staticMethods["setPrivacyPolicyState"] = [](const JavaArgs&) { return JavaValue{}; };
  d.staticMethods["setPersonalizedAdsEnabled"] = [](const JavaArgs& a) {
    AndroidDevice::Current().SetPersonalizedAds(JavaArg<bool>(a, 0));
    return JavaValue{};
  };
  d.staticMethods["setPersonalizedPushEnabled"] = [](const JavaArgs& a) {
    AndroidDevice::Current().SetPersonalizedPush(JavaArg<bool>(a, 0));
    return JavaValue{};
  };
  d.construct = [](const JavaArgs&) -> engine::JavaRef { return std::make_shared<Dastra>(); };
  engine::JavaRegistry::Register(std::move(d));

  engine::JavaClassDefinition ext;
  // A nested Java class goes by its binary name with '$' and needs a registration of its own.
  ext.name = "com.wenfold.business.dastra$Ext";
  ext.staticMethods["initAfterPrivacyPolicyAccepted"] = [](const JavaArgs&) { return JavaValue{}; };
  ext.construct = [](const JavaArgs&) -> engine::JavaRef { return std::make_shared<DastraExt>(); };
  return engine::JavaRegistry::Register(std::move(ext));
}();

}  // namespace

// Gives a new manager on each call; AndroidDevice::ABManager() keeps the first one for the
// runtime.
engine::JavaRef MakeABManager() { return std::make_shared<Kxalter>(); }

}  // namespace android
