#pragma once
// Makers of the stand-in Java objects a device hands out, one set per runtime.
#include <memory>
#include "android/AdvertSdk.h"
#include "engine/java/JavaLooper.h"
#include "engine/java/JavaValue.h"

namespace android {

// What every stand-in's method table uses.
using engine::JavaArg;
using engine::JavaArgs;
using engine::JavaRef;
using engine::JavaValue;

// Argument i as an object, null when it is missing or null.
inline JavaRef RefAt(const JavaArgs& a, size_t i) { return i < a.size() ? engine::FromJava<JavaRef>(a[i]) : nullptr; }

// The SDK core's module registry: its usage manager and its material manager.
engine::JavaRef MakeModules(std::shared_ptr<AdvertSdk> adverts, engine::JavaRef mediation);
// The material (advert) manager; its mediation manager is answered by getMediationManager.
engine::JavaRef MakeMaterialManager(std::shared_ptr<AdvertSdk> adverts, engine::JavaRef mediation);
engine::JavaRef MakeABManager();
engine::JavaRef MakeMediationManager(std::shared_ptr<AdvertSdk> adverts);
// The game's activity; runOnUiThread posts to `ui`.
engine::JavaRef MakeActivity(std::shared_ptr<AdvertSdk> adverts, engine::JavaLooper& ui);

}  // namespace android
