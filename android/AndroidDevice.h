#pragma once
// The stand-in phone behind the Java bridge: what the publisher's SDK and the game's
// activity keep between calls (user token, A/B settings, usage records, permissions, the
// player's privacy choices, the advert side) and the Java objects they hand out. One per
// runtime; its Java objects are made on the main thread, their calls may come from any.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "android/AdvertSdk.h"
#include "engine/core/RuntimeService.h"
#include "engine/java/JavaValue.h"

namespace android {

// One usage record as the SDK's usage manager took it.
struct UsageRecord {
  std::string path;
  std::map<std::string, std::string> values;  // the map's entries as texts
  std::string method = "record";              // the usage manager's method that took it
};

class AndroidDevice : public engine::RuntimeService {
 public:
  // File names inside the player's data folder.
  static constexpr const char* kTokenFile = "sdk_token.txt";
  static constexpr const char* kABSettingsFile = "sdk_abtest.json";
  static constexpr const char* kPackageName = "com.game.vantix.skelda";
  static constexpr const char* kChannelCode = "desktop";
  // Real seconds after the SDK is first reached before it has activated the user.
  static constexpr double kDefaultActivationDelay = 2.0;

  // The current runtime's device (main thread).
  static AndroidDevice& Current();

  // The user token: empty until the activation delay has passed since the SDK was first
  // reached, then the token kept in the data folder (made and stored on first need).
  std::string Token();
  void TouchSdk();  // the SDK's first contact starts its activation clock
  void SetActivationDelay(double seconds);
  void SetToken(const std::string& token);

  // A/B parameters from the settings file (or set by a test); the default when the name is
  // not set.
  std::string ABParam(const std::string& name, const std::string& defaultValue);
  void SetABParam(const std::string& name, std::string value);
  void TriggerDiversion(const std::string& name);
  std::vector<std::string> TriggeredDiversions() const;

  void Record(UsageRecord record);
  std::vector<UsageRecord> Records() const;
  std::vector<UsageRecord> RecordsOf(const std::string& path) const;
  void ClearRecords();

  bool HasPermission(const std::string& permission) const;
  // The stand-in user allows what is asked.
  void RequestPermission(const std::string& permission);
  void SetPermission(const std::string& permission, bool granted);
  std::vector<std::string> PermissionRequests() const;

  // Calls the game makes on its activity, in order ("onMolvarClickUserAgreement", ...).
  void ActivityCalled(const std::string& method);
  std::vector<std::string> ActivityCalls() const;

  // The player's privacy choices as the SDK was told them (unset until told).
  void SetPersonalizedAds(bool on);
  void SetPersonalizedPush(bool on);
  std::optional<bool> personalizedAds() const;
  std::optional<bool> personalizedPush() const;

  // The advert side, shared with the Java objects that answer on other threads.
  AdvertSdk& adverts() { return *Adverts(); }
  std::shared_ptr<AdvertSdk> Adverts();

  // The runtime's Java objects, made on first use (main thread).
  engine::JavaRef Modules();
  engine::JavaRef ABManager();
  engine::JavaRef Activity();
  engine::JavaRef MediationManager();

  void OnShutdown() override;

 private:
  std::filesystem::path DataFile(const char* name) const;
  std::string LoadOrMakeToken();
  void LoadABSettings();

  mutable std::mutex mutex_;
  std::optional<double> sdkStart_;
  double activationDelay_ = kDefaultActivationDelay;
  std::string token_;
  std::optional<std::map<std::string, std::string>> abParams_;
  std::vector<std::string> diversions_;
  std::vector<UsageRecord> records_;
  std::set<std::string> granted_;
  std::vector<std::string> permissionRequests_;
  std::vector<std::string> activityCalls_;
  std::optional<bool> personalizedAds_;
  std::optional<bool> personalizedPush_;
  std::shared_ptr<AdvertSdk> adverts_;
  engine::JavaRef modules_, abManager_, activity_, mediation_;
};

}  // namespace android
