#pragma once
// Shared setup of the SDK bridge tests: a stepped runtime with its own data folder and
// preferences, the game's resources, the network on, consent given, and the stand-in SDK's
// user active at once. Settle() lets the Java side run what it was asked before each frame,
// so threaded round trips are deterministic without sleeping.
#include <functional>
#include <string>
#include <vector>

#include "android/AndroidDevice.h"
#include "engine/core/Application.h"
#include "engine/java/JavaThreads.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage_temp_folder.h"
#include "engine/testing/Runner.h"
#include "core/kit/TimeUtil.h"
#include "engine/core/WallClock.h"
#include "sdk/PublisherSettings.h"

namespace sdktest {

class SdkWorld {
 public:
  SdkWorld() {
    engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
    engine::Application::SetPersistentDataPath(data.Path().string());
    NetworkOn(true);
    engine::PlayerPrefs::SetDirectory(data.Path());
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetInt("privacy_policy", 1);
    device().SetActivationDelay(0);
  }
  ~SdkWorld() {
    engine::Application::ForceInternetReachability(std::nullopt);
    Korvane::PublisherSettings::Reload();
  }

  void NetworkOn(bool on) {
    engine::Application::ForceInternetReachability(on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                      : engine::NetworkReachability::NotReachable);
  }
  android::AndroidDevice& device() { return android::AndroidDevice::Current(); }
  android::AdvertSdk& adverts() { return device().adverts(); }
  void Switch(const std::function<void(android::AdvertSwitches&)>& change) {
    android::AdvertSwitches s = adverts().switches();
    change(s);
    adverts().SetSwitches(s);
  }

  // The Java threads finish what they were given, then a frame runs; until `done` holds.
  bool Settle(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      engine::JavaThreads::Current().WaitIdle();
      runner.Frame();
      if (done()) return true;
    }
    return done();
  }
  void SettleFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine::JavaThreads::Current().WaitIdle();
      runner.Frame();
    }
  }

  engine::testing::TempFolder data;  // before the runner: outlives it
  engine::testing::Runner runner;
};

// Records of one path as the SDK took them.
inline std::vector<android::UsageRecord> RecordsOf(const std::string& path) {
  return android::AndroidDevice::Current().RecordsOf(path);
}

// The runtime's wall clock, set by hand: local time = UTC + offset.
struct FixedClock {
  std::shared_ptr<engine::ManualWallClock> clock = std::make_shared<engine::ManualWallClock>();
  void Install(int utcOffsetSeconds = 0) {
    clock->SetUtcOffsetSeconds(utcOffsetSeconds);
    engine::Calendar::Use(clock);
  }
  void SetUnixMs(std::int64_t ms) { clock->SetUnixSeconds(static_cast<double>(ms) / 1000.0); }
  std::int64_t NowS() const { return clock->UnixMicroseconds() / 1000000; }
  // Unix seconds of a local wall time in this zone.
  std::int64_t Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) const {
    return Korvane::TimeUtil::GetTicksS({y, mo, d, h, mi, s});
  }
  void SetLocal(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    clock->SetUnixSeconds(static_cast<double>(Local(y, mo, d, h, mi, s)));
  }
};

}  // namespace sdktest
