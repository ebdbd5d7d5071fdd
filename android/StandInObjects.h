#pragma once
// Makers of the stand-in Java objects a device hands out, one set per runtime.
#include <memory>
#include "android/AdvertSdk.h"
#include "engine/java/JavaLooper.h"
#include "engine/java/JavaValue.h"

namespace android {

// The SDK core's module registry: its usage manager and its material manager.
engine::JavaRef MakeModules(std::shared_ptr<AdvertSdk> adverts, engine::JavaRef mediation);
// The material (advert) manager; its mediation manager is answered by getMediationManager.
engine::JavaRef MakeMaterialManager(std::shared_ptr<AdvertSdk> adverts, engine::JavaRef mediation);
engine::JavaRef MakeABManager();
engine::JavaRef MakeMediationManager(std::shared_ptr<AdvertSdk> adverts);
// The game's activity; runOnUiThread posts to `ui`.
engine::JavaRef MakeActivity(std::shared_ptr<AdvertSdk> adverts, engine::JavaLooper& ui);

}  // namespace android
