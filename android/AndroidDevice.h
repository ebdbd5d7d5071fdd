#pragma once
// The stand-in phone behind the Java bridge: what the publisher's SDK and the game's
// activity keep between calls (user token, A/B settings, permissions, notifications).
// One per runtime; calls may come from any thread.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "engine/core/RuntimeService.h"

namespace android {

class AndroidDevice : public engine::RuntimeService {
 public:
  // File names inside the player's data folder.
  static constexpr const char* kTokenFile = "sdk_token.txt";
  static constexpr const char* kABSettingsFile = "sdk_abtest.json";
  // Real seconds after the SDK is first reached before it has activated the user.
  static constexpr double kDefaultActivationDelay = 2.0;

  static AndroidDevice& Current();

  // The user token: empty until the activation delay has passed since the SDK was first
  // reached, then the token kept in the data folder (made and stored on first need).
  std::string Token();
  void TouchSdk();  // the SDK's first contact starts its activation clock
  void SetActivationDelay(double seconds);
  void SetToken(const std::string& token);

  // A/B parameters from the settings file; the default when the name is not set there.
  std::string ABParam(const std::string& name, const std::string& defaultValue);
  void TriggerDiversion(const std::string& name);
  std::vector<std::string> TriggeredDiversions() const;

  void Record(const std::string& path);
  std::vector<std::string> Records() const;

  bool HasPermission(const std::string& permission) const;
  // The stand-in user allows what is asked.
  void RequestPermission(const std::string& permission);
  void SetPermission(const std::string& permission, bool granted);
  std::vector<std::string> PermissionRequests() const;

  // Calls the game makes on its activity, in order ("onMolvarClickUserAgreement", ...).
  void ActivityCalled(const std::string& method);
  std::vector<std::string> ActivityCalls() const;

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
  std::vector<std::string> records_;
  std::set<std::string> granted_;
  std::vector<std::string> permissionRequests_;
  std::vector<std::string> activityCalls_;
};

}  // namespace android
