// Stand-in of the SDK's service class "com.wenfold.business.dastra": the A/B manager
// (kxalter) with parameters from the data folder's settings file, and the channel code.
#include "android/AndroidDevice.h"
#include "engine/java/JavaInstance.h"
#include "engine/java/JavaRegistry.h"

namespace android {

namespace {

constexpr const char* kChannelCode = "desktop";

class Kxalter : public engine::JavaInstance {
 public:
  Kxalter() : JavaInstance("com.wenfold.business.func.kxalter.Kxalter") {
    // Exactly the default passed when the parameter is not set.
    Define("getParamStringValue", [](const engine::JavaArgs& a) {
      return engine::JavaValue{AndroidDevice::Current().ABParam(
          engine::JavaArg<std::string>(a, 0), engine::JavaArg<std::string>(a, 1))};
    });
    Define("getParamBoolValue", [](const engine::JavaArgs& a) {
      const bool fallback = engine::JavaArg<bool>(a, 1);
      const std::string text =
          AndroidDevice::Current().ABParam(engine::JavaArg<std::string>(a, 0), "");
      if (text == "true") return engine::JavaValue{true};
      if (text == "false") return engine::JavaValue{false};
      return engine::JavaValue{fallback};
    });
    Define("triggerDiversion", [](const engine::JavaArgs& a) {
      AndroidDevice::Current().TriggerDiversion(engine::JavaArg<std::string>(a, 0));
      return engine::JavaValue{};
    });
    Define("belongsToExperiment", [](const engine::JavaArgs&) { return engine::JavaValue{false}; });
    Define("getExperimentMark", [](const engine::JavaArgs&) { return engine::JavaValue{std::string()}; });
  }
};

class Dastra : public engine::JavaInstance {
 public:
  Dastra() : JavaInstance("com.wenfold.business.dastra") {}
};

const bool registered = [] {
  engine::JavaClassDefinition d;
  d.name = "com.wenfold.business.dastra";
  d.staticMethods["kxalter"] = [](const engine::JavaArgs&) {
    AndroidDevice::Current().TouchSdk();
    static const engine::JavaRef manager = std::make_shared<Kxalter>();
    return engine::JavaValue{manager};
  };
  d.staticMethods["getChannelCode"] = [](const engine::JavaArgs&) {
    return engine::JavaValue{std::string(kChannelCode)};
  };
  d.staticMethods["getToken"] = [](const engine::JavaArgs&) {
    std::string token = AndroidDevice::Current().Token();
    return token.empty() ? engine::JavaValue{} : engine::JavaValue{token};
  };
  d.construct = [](const engine::JavaArgs&) -> engine::JavaRef { return std::make_shared<Dastra>(); };
  return engine::JavaRegistry::Register(std::move(d));
}();

}  // namespace

}  // namespace android
