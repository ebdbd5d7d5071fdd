// Stand-in of the engine's Android player class "com.molvar.player.MolvarPlayer": the
// current activity (the game's own Android side) and the runtime-permission checks.
#include "android/AndroidDevice.h"
#include "engine/java/JavaInstance.h"
#include "engine/java/JavaRegistry.h"

namespace android {

namespace {

// The game's activity: notifications from the game are noted, nothing is answered.
class GameActivity : public engine::JavaInstance {
 public:
  GameActivity() : JavaInstance("com.game.vantix.skelda.MainActivity") {
    for (const char* method : {"onMolvarClickUserAgreement", "onMolvarEnterHomePage"})
      Define(method, [method](const engine::JavaArgs&) {
        AndroidDevice::Current().ActivityCalled(method);
        return engine::JavaValue{};
      });
    Define("getPackageName", [](const engine::JavaArgs&) {
      return engine::JavaValue{std::string("com.game.vantix.skelda")};
    });
  }
};

const bool registered = [] {
  engine::JavaClassDefinition player;
  player.name = "com.molvar.player.MolvarPlayer";
  player.staticFields["currentActivity"] = {[] {
                                               static const engine::JavaRef activity =
                                                   std::make_shared<GameActivity>();
                                               return engine::JavaValue{activity};
                                             },
                                             {}};
  engine::JavaRegistry::Register(std::move(player));

  // The runtime-permission facility of the engine's Android player.
  engine::JavaClassDefinition permission;
  permission.name = "com.molvar.player.MolvarPermission";
  permission.staticMethods["hasUserAuthorizedPermission"] = [](const engine::JavaArgs& a) {
    return engine::JavaValue{AndroidDevice::Current().HasPermission(engine::JavaArg<std::string>(a, 0))};
  };
  permission.staticMethods["requestUserPermission"] = [](const engine::JavaArgs& a) {
    AndroidDevice::Current().RequestPermission(engine::JavaArg<std::string>(a, 0));
    return engine::JavaValue{};
  };
  return engine::JavaRegistry::Register(std::move(permission));
}();

}  // namespace

}  // namespace android
