// Stand-in of the publisher SDK's core class "com.wenfold.business.DastraCore": its module
// registry with the usage and material managers, the user token and the token provider.
#include "android/AndroidDevice.h"
#include "android/JavaCollections.h"
#include "android/StandInObjects.h"
#include "engine/java/JavaInstance.h"
#include "engine/java/JavaRegistry.h"

namespace android {

namespace {

// Takes records and answers nothing, as the SDK's usage manager does. The game records from
// its main thread.
class UsageManager : public engine::JavaInstance {
 public:
  // Keeps no records itself: the handlers build a UsageRecord and hand it to the device, where
  // Records() and RecordsOf() find it.
  UsageManager() : JavaInstance("com.wenfold.business.func.usage.UsageManager") {
    Define("record", [](const JavaArgs& a) {
      UsageRecord r{JavaArg<std::string>(a, 0), {}, "record"};
      if (a.size() > 1) {
        // A plain text goes under the key "value", so a second argument of "5" gives {value: "5"}.
        // Anything else is read as a map, and JavaMapTexts() gives no entries for what is not one.
        if (std::holds_alternative<std::string>(a[1])) r.values["value"] = std::get<std::string>(a[1]);
        else r.values = JavaMapTexts(a[1]);
      }
      AndroidDevice::Current().Record(std::move(r));
      return JavaValue{};
    });
    // Here the type comes first and the path second, the other way round from what "record" might
    // suggest.
    Define("recordByType", [](const JavaArgs& a) {
      UsageRecord r{JavaArg<std::string>(a, 1), {}, "recordByType"};
      r.values["type"] = JavaText(a.empty() ? JavaValue{} : a[0]);
      if (a.size() > 2) {
        // The map is merged in, not assigned as in "record", because assigning would drop the
        // "type" entry set above. A map with its own "type" key replaces that entry.
        if (std::holds_alternative<std::string>(a[2])) r.values["value"] = std::get<std::string>(a[2]);
        else for (auto& [k, v] : JavaMapTexts(a[2])) r.values[k] = v;
      }
      AndroidDevice::Current().Record(std::move(r));
      return JavaValue{};
    });
    Define("recordForTessel", [](const JavaArgs& a) {
      AndroidDevice::Current().Record({JavaArg<std::string>(a, 0), a.size() > 1 ? JavaMapTexts(a[1]) : std::map<std::string, std::string>{}, "recordForTessel"});
      return JavaValue{};
    });
    // The advert funnel reports: ad space first, then the other arguments in order.
    for (const char* method : {"recordADFeaturePv", "recordADShouldShow", "recordADShouldShowUnique", "recordADShown",
                               "recordADShownUnique", "recordADLoadFail", "recordADClose", "recordADClick"}) {
      // The lambda outlives the loop, but the pointer it copies is to a string literal, which
      // lasts for the whole program. These records have an empty path, so they are told apart by
      // their method.
      Define(method, [method](const JavaArgs& a) {
        UsageRecord r{"", {}, method};
        // Maps are spread into the values and other arguments are named by position. ("feed",
        // {k=v}, 3) gives arg0="feed", k="v" and arg2="3", as the map still uses up its index. A
        // null reference fails the cast and is stored as the text "null".
        for (size_t i = 0; i < a.size(); ++i) {
          if (auto* ref = std::get_if<engine::JavaRef>(&a[i]); ref && dynamic_cast<JavaHashMap*>(ref->get()))
            for (auto& [k, v] : JavaMapTexts(a[i])) r.values[k] = v;
          else
            r.values["arg" + std::to_string(i)] = JavaText(a[i]);
        }
        AndroidDevice::Current().Record(std::move(r));
        return JavaValue{};
      });
    }
    // Has nothing to pass on, since each record reached the device when it was taken.
    Define("send", [](const JavaArgs&) { return JavaValue{}; });
  }
};

class Modules : public engine::JavaInstance {
 public:
  // Holds both managers, so repeated usage() or ostrel() calls return the same objects.
  Modules(engine::JavaRef usage, engine::JavaRef ostrel)
      : JavaInstance("com.wenfold.business.DastraCore$Modules"), usage_(std::move(usage)), ostrel_(std::move(ostrel)) {
    Define("usage", [this](const JavaArgs&) { return JavaValue{usage_}; });
    Define("ostrel", [this](const JavaArgs&) { return JavaValue{ostrel_}; });
  }

 private:
  engine::JavaRef usage_;
  engine::JavaRef ostrel_;
};

class App : public engine::JavaInstance {
 public:
  App() : JavaInstance("android.app.Application") {}
};

// Checks the token; the stand-in's user is always active once the SDK has a token.
class TokenProvider : public engine::JavaInstance {
 public:
  TokenProvider() : JavaInstance("com.wenfold.business.func.ossia.pelm.TokenProvider") {
    // More than a look: Token() may start the activation clock, and once the delay has passed it
    // loads or makes the token.
    Define("checkToken", [](const JavaArgs&) { return JavaValue{!AndroidDevice::Current().Token().empty()}; });
  }
};

JavaValue TokenOrNull() {
  std::string token = AndroidDevice::Current().Token();
  if (token.empty()) return {};  // null until the SDK has activated the user
  return JavaValue{token};
}

const bool registered = [] {
  engine::JavaClassDefinition core;
  core.name = "com.wenfold.business.DastraCore";
  core.staticMethods["modules"] = [](const JavaArgs&) {
    AndroidDevice& device = AndroidDevice::Current();
    // Starts the activation clock before the modules are handed out.
    device.TouchSdk();
    return JavaValue{device.Modules()};
  };
  core.staticMethods["getToken"] = [](const JavaArgs&) { return TokenOrNull(); };
  core.staticMethods["setToken"] = [](const JavaArgs& a) {
    AndroidDevice::Current().SetToken(JavaArg<std::string>(a, 0));
    return JavaValue{};
  };
  core.staticMethods["app"] = [](const JavaArgs&) {
    // One object for the whole process, made on the first call, whereas the modules belong to a
    // runtime's device.
    static const engine::JavaRef app = std::make_shared<App>();
    return JavaValue{app};
  };
  engine::JavaRegistry::Register(std::move(core));

  engine::JavaClassDefinition provider;
  provider.name = "com.wenfold.business.func.ossia.pelm.TokenProvider";
  provider.construct = [](const JavaArgs&) -> engine::JavaRef { return std::make_shared<TokenProvider>(); };
  return engine::JavaRegistry::Register(std::move(provider));
}();

}  // namespace

// Only the material manager takes the advert side and the mediation object; the usage manager
// needs neither. AndroidDevice::Modules() calls this once and keeps the result.
engine::JavaRef MakeModules(std::shared_ptr<AdvertSdk> adverts, engine::JavaRef mediation) {
  return std::make_shared<Modules>(std::make_shared<UsageManager>(), MakeMaterialManager(std::move(adverts), std::move(mediation)));
}

}  // namespace android
