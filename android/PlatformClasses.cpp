// Stand-ins of the remaining Java classes the game reaches: the executor factory, the
// Android intent classes of the settings page, the mediation entry "Ostrel", and the
// publisher's and the game's small helpers.
#include "android/AndroidDevice.h"
#include "android/JavaCollections.h"
#include "android/StandInObjects.h"
#include "engine/java/JavaInstance.h"
#include "engine/java/JavaRegistry.h"
#include "engine/java/JavaThreads.h"

namespace android {

namespace {

// A single-thread executor: the runtime's Java worker runs its runnables in order.
class ExecutorService : public engine::JavaInstance {
 public:
  // Holds the worker by reference without owning it, so the looper must outlive the executor.
  explicit ExecutorService(engine::JavaLooper& worker) : JavaInstance("java.util.concurrent.ExecutorService") {
    Define("execute", [&worker](const JavaArgs& a) {
      JavaRef runnable = JavaArg<JavaRef>(a, 0);
      // Checked before posting, so the exception reaches the caller of execute and not the worker
      // thread.
      if (!runnable) throw engine::AndroidJavaException("java.lang.NullPointerException: execute(null)");
      // The captured reference keeps the runnable alive until the worker has run it.
      worker.Post([runnable] { runnable->Call("run", {}); });
      return JavaValue{};
    });
    // Does nothing to the worker, which other executors share; runnables already posted still run,
    // and execute keeps accepting more.
    Define("shutdown", [](const JavaArgs&) { return JavaValue{}; });
  }
};

// A plain value object whose text form names what it holds (uri, intent, component).
class Described : public engine::JavaInstance {
 public:
  Described(std::string className, std::string text) : JavaInstance(std::move(className)), text_(std::move(text)) {
    Define("toString", [this](const JavaArgs&) { return JavaValue{text_}; });
  }
  std::string text_;
};

// Collects what the setters receive and joins it only when toString is called, so the setters may
// come in any order.
class Intent : public Described {
 public:
  explicit Intent(std::string text) : Described("android.content.Intent", std::move(text)) {
    Define("addCategory", [this](const JavaArgs& a) {
      // Categories accumulate, each with its own leading space, whereas flags and component keep
      // only the last value set.
      categories_ += " category=" + JavaArg<std::string>(a, 0);
      return JavaValue{};
    });
    Define("setFlags", [this](const JavaArgs& a) {
      flags_ = JavaArg<std::int32_t>(a, 0);
      return JavaValue{};
    });
    Define("setComponent", [this](const JavaArgs& a) {
      // Stores the text at the time of the call, not a reference to the component.
      component_ = JavaText(a.empty() ? JavaValue{} : a[0]);
      return JavaValue{};
    });
    // Defined after the base constructor has defined its own toString under the same name; this
    // later entry is the one meant to answer. Action "A", category "C" and flags 5 give "action=A
    // category=C flags=5 component=".
    Define("toString", [this](const JavaArgs&) {
      return JavaValue{text_ + categories_ + " flags=" + std::to_string(flags_) + " component=" + component_};
    });
  }
  std::string categories_;
  std::int32_t flags_ = 0;
  std::string component_;
};

// An object with no methods of its own, for classes that only need to be constructible or are used
// through their static methods.
class Plain : public engine::JavaInstance {
 public:
  explicit Plain(std::string className) : JavaInstance(std::move(className)) {}
};

// The default constructor is set before `fill` runs, so `fill` can replace it, and registration
// comes last because it moves the definition away.
void RegisterPlain(const char* name, std::function<void(engine::JavaClassDefinition&)> fill) {
  engine::JavaClassDefinition d;
  d.name = name;
  // Copies the name into a string so that the stored lambda does not depend on the caller's
  // pointer.
  d.construct = [name = std::string(name)](const JavaArgs&) -> JavaRef { return std::make_shared<Plain>(name); };
  fill(d);
  engine::JavaRegistry::Register(std::move(d));
}

// The bool exists to run this lambda during static initialization. Device and thread lookups stay
// inside the inner lambdas, so they happen when the game calls, not while classes are being
// registered.
const bool registered = [] {
  engine::JavaClassDefinition executors;
  executors.name = "java.util.concurrent.Executors";
  executors.staticMethods["newSingleThreadExecutor"] = [](const JavaArgs&) {
    // Each call makes a new executor, but those made in one runtime post to the same worker, so
    // their runnables share one queue.
    return JavaValue{JavaRef(std::make_shared<ExecutorService>(engine::JavaThreads::Current().worker()))};
  };
  engine::JavaRegistry::Register(std::move(executors));

  engine::JavaClassDefinition uri;
  uri.name = "android.net.Uri";
  uri.staticMethods["fromParts"] = [](const JavaArgs& a) {
    // Joins the first two arguments only: "package" and "com.a" become "package:com.a".
    return JavaValue{JavaRef(std::make_shared<Described>(
        "android.net.Uri", JavaArg<std::string>(a, 0) + ":" + JavaArg<std::string>(a, 1)))};
  };
  engine::JavaRegistry::Register(std::move(uri));

  engine::JavaClassDefinition intent;
  intent.name = "android.content.Intent";
  intent.construct = [](const JavaArgs& a) -> JavaRef {
    std::string text = "action=" + JavaArg<std::string>(a, 0);
    // The data part appears only when a second argument was given.
    if (a.size() > 1) text += " data=" + JavaText(a[1]);
    return std::make_shared<Intent>(text);
  };
  engine::JavaRegistry::Register(std::move(intent));

  engine::JavaClassDefinition component;
  component.name = "android.content.ComponentName";
  component.construct = [](const JavaArgs& a) -> JavaRef {
    // "com.a" and "com.a.Main" become "com.a/com.a.Main".
    return std::make_shared<Described>("android.content.ComponentName",
                                       JavaArg<std::string>(a, 0) + "/" + JavaArg<std::string>(a, 1));
  };
  engine::JavaRegistry::Register(std::move(component));

  // The mediation manager, also reached through the material manager.
  engine::JavaClassDefinition ostrel;
  ostrel.name = "com.android.utils.ostrel.sdk.Ostrel";
  // A getter, not a stored object, so a read gets the manager of the device that is current at
  // that moment.
  ostrel.staticFields["mediationManager"] = {[] { return JavaValue{AndroidDevice::Current().MediationManager()}; }, {}};
  ostrel.construct = [](const JavaArgs&) -> JavaRef { return std::make_shared<Plain>("com.android.utils.ostrel.sdk.Ostrel"); };
  engine::JavaRegistry::Register(std::move(ostrel));

  RegisterPlain("com.wenfold.business.utils.MireloHelper", [](engine::JavaClassDefinition& d) {
    // Replaces the Plain constructor that RegisterPlain set, because this class needs an instance
    // method.
    d.construct = [](const JavaArgs&) -> JavaRef {
      struct Helper : engine::JavaInstance {
        Helper() : JavaInstance("com.wenfold.business.utils.MireloHelper") {
          Define("getDomain", [](const JavaArgs&) { return JavaValue{std::string("wenfold.example")}; });
        }
      };
      return std::make_shared<Helper>();
    };
  });
  RegisterPlain("com.wenfold.brisa.serverlocating.ServerLocator", [](engine::JavaClassDefinition& d) {
    d.construct = [](const JavaArgs&) -> JavaRef {
      struct Locator : engine::JavaInstance {
        Locator() : JavaInstance("com.wenfold.brisa.serverlocating.ServerLocator") {
          Define("getCDNServerAddress", [](const JavaArgs&) { return JavaValue{std::string("https://cdn.wenfold.example")}; });
        }
      };
      return std::make_shared<Locator>();
    };
  });
  RegisterPlain("com.tavrik.android.mediation.impl.vn.monitor.VNUtils", [](engine::JavaClassDefinition& d) {
    d.staticMethods["isPackageInstalled"] = [](const JavaArgs& a) {
      // The package name is the second argument, and only the device's own package counts as
      // installed.
      return JavaValue{JavaArg<std::string>(a, 1) == AndroidDevice::kPackageName};
    };
  });
  // The game's own Java bridge: notification state and the push settings page.
  RegisterPlain("com.game.vantix.skelda.MolvarBridge", [](engine::JavaClassDefinition& d) {
    d.staticMethods["isNotificationEnabled"] = [](const JavaArgs&) { return JavaValue{true}; };
    d.staticMethods["openPushSetting"] = [](const JavaArgs&) {
      // Opening the page is only recorded as an activity call; no intent is built here.
      AndroidDevice::Current().ActivityCalled("openPushSetting");
      return JavaValue{};
    };
  });
  return true;
}();

}  // namespace

}  // namespace android
