// Stand-in of the publisher SDK's core class "com.wenfold.business.DastraCore": its module
// registry with the usage and material managers, the user token and the token provider.
#include "android/AndroidDevice.h"
#include "engine/java/JavaInstance.h"
#include "engine/java/JavaRegistry.h"

namespace android {

namespace {

// Takes records and answers nothing, as the SDK's usage manager does.
class UsageManager : public engine::JavaInstance {
 public:
  UsageManager() : JavaInstance("com.wenfold.business.func.usage.UsageManager") {
    Define("record", [](const engine::JavaArgs& a) {
      AndroidDevice::Current().Record(engine::JavaArg<std::string>(a, 0));
      return engine::JavaValue{};
    });
    Define("send", [](const engine::JavaArgs&) { return engine::JavaValue{}; });
  }
};

// The advert material manager; its advert calls come with the advert issue.
class OstrelManager : public engine::JavaInstance {
 public:
  OstrelManager() : JavaInstance("com.wenfold.business.func.ostrel.OstrelManager") {}
};

class Modules : public engine::JavaInstance {
 public:
  Modules() : JavaInstance("com.wenfold.business.DastraCore$Modules") {
    Define("usage", [this](const engine::JavaArgs&) { return engine::JavaValue{usage_}; });
    Define("ostrel", [this](const engine::JavaArgs&) { return engine::JavaValue{ostrel_}; });
  }

 private:
  engine::JavaRef usage_ = std::make_shared<UsageManager>();
  engine::JavaRef ostrel_ = std::make_shared<OstrelManager>();
};

class App : public engine::JavaInstance {
 public:
  App() : JavaInstance("android.app.Application") {}
};

// Checks the token; the stand-in's user is always active once the SDK has a token.
class TokenProvider : public engine::JavaInstance {
 public:
  TokenProvider() : JavaInstance("com.wenfold.business.func.ossia.pelm.TokenProvider") {
    Define("checkToken", [](const engine::JavaArgs&) {
      return engine::JavaValue{!AndroidDevice::Current().Token().empty()};
    });
  }
};

engine::JavaValue TokenOrNull() {
  std::string token = AndroidDevice::Current().Token();
  if (token.empty()) return {};  // null until the SDK has activated the user
  return engine::JavaValue{token};
}

const bool registered = [] {
  engine::JavaClassDefinition core;
  core.name = "com.wenfold.business.DastraCore";
  core.staticMethods["modules"] = [](const engine::JavaArgs&) {
    AndroidDevice::Current().TouchSdk();
    // One module registry per process, as on the phone.
    static const engine::JavaRef modules = std::make_shared<Modules>();
    return engine::JavaValue{modules};
  };
  core.staticMethods["getToken"] = [](const engine::JavaArgs&) { return TokenOrNull(); };
  core.staticMethods["setToken"] = [](const engine::JavaArgs& a) {
    AndroidDevice::Current().SetToken(engine::JavaArg<std::string>(a, 0));
    return engine::JavaValue{};
  };
  core.staticMethods["app"] = [](const engine::JavaArgs&) {
    static const engine::JavaRef app = std::make_shared<App>();
    return engine::JavaValue{app};
  };
  engine::JavaRegistry::Register(std::move(core));

  engine::JavaClassDefinition provider;
  provider.name = "com.wenfold.business.func.ossia.pelm.TokenProvider";
  provider.construct = [](const engine::JavaArgs&) -> engine::JavaRef {
    return std::make_shared<TokenProvider>();
  };
  return engine::JavaRegistry::Register(std::move(provider));
}();

}  // namespace

}  // namespace android
