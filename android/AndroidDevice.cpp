#include "android/AndroidDevice.h"

#include <nlohmann/json.hpp>
#include <cctype>
#include <random>

#include "android/StandInObjects.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/JsonText.h"
#include "engine/java/JavaThreads.h"
#include "engine/storage/AtomicFile.h"

namespace android {

namespace {

// Makes 32 hex digits, one from the low four bits of each 64-bit draw. The result passes
// LooksLikeToken(), so a token stored in one run is accepted in the next.
std::string NewToken() {
  std::random_device device;
  std::mt19937_64 random(device());
  static const char digits[] = "0123456789abcdef";
  std::string token;
  for (int i = 0; i < 32; ++i) token += digits[random() % 16];
  return token;
}

// Accepts 1 to 128 letters, digits, '-' or '_'. The cast to unsigned char matters, because
// std::isalnum is undefined for negative char values.
bool LooksLikeToken(const std::string& text) {
  if (text.empty() || text.size() > 128) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

}  // namespace

AndroidDevice& AndroidDevice::Current() {
  engine::Runtime& runtime = engine::Runtime::Current();
  // The Java threads exist before the device, so they are stopped after its own thread.
  runtime.Service<engine::JavaThreads>();
  return runtime.Service<AndroidDevice>();
}

std::filesystem::path AndroidDevice::DataFile(const char* name) const {
  return std::filesystem::path(engine::Application::persistentDataPath()) / name;
}

// Later calls leave the clock alone, so the delay counts from the first contact.
void AndroidDevice::TouchSdk() {
  std::lock_guard lock(mutex_);
  if (!sdkStart_) sdkStart_ = engine::Time::realtimeSinceStartup();
}

void AndroidDevice::SetActivationDelay(double seconds) {
  std::lock_guard lock(mutex_);
  activationDelay_ = seconds;
}

// Asking for the token also starts the clock when nothing else has. With a start at 10.0 and the
// delay of 2.0, a call at 11.9 returns an empty text and a call at 12.0 gets the token. The delay
// is compared on each call, so a token put in by SetToken() is held back too, and a changed delay
// acts on a clock already running.
std::string AndroidDevice::Token() {
  std::lock_guard lock(mutex_);
  if (!sdkStart_) sdkStart_ = engine::Time::realtimeSinceStartup();
  if (engine::Time::realtimeSinceStartup() - *sdkStart_ < activationDelay_) return {};
  // LoadOrMakeToken() runs under the lock taken here and must not lock again, as std::mutex is not
  // recursive.
  if (token_.empty()) token_ = LoadOrMakeToken();
  return token_;
}

void AndroidDevice::SetToken(const std::string& token) {
  std::lock_guard lock(mutex_);
  // Memory is set first, so this run uses the new token whatever becomes of the write. Holding the
  // lock over both steps keeps file and memory in the same order when two threads set a token.
  token_ = token;
  engine::AtomicFile::Write(DataFile(kTokenFile), token);
}

// The token itself never goes into a log line.
std::string AndroidDevice::LoadOrMakeToken() {
  const auto path = DataFile(kTokenFile);
  // On a first run there is no file, so nothing is moved aside and a token is made at once.
  if (std::filesystem::exists(path)) {
    if (auto text = engine::AtomicFile::Read(path)) {
      // Line ends at the tail are dropped before the check, so a file holding "abc\r\n" gives
      // "abc".
      std::string token = *text;
      while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.pop_back();
      if (LooksLikeToken(token)) return token;
    }
    // Reached when the file can't be read and also when its text fails the token check.
    engine::AtomicFile::MoveAside(path, "the stored user token is unreadable; a new one is made");
  }
  std::string token = NewToken();
  if (!engine::AtomicFile::Write(path, token))
    engine::Log::Warning("AndroidDevice: the user token could not be stored; it lasts this run only");
  return token;
}

// The caller holds mutex_. The empty map is put in place first, so a missing or bad file counts as
// loaded and is not tried again on the next lookup.
void AndroidDevice::LoadABSettings() {
  abParams_.emplace();
  const auto path = DataFile(kABSettingsFile);
  if (!std::filesystem::exists(path)) return;
  auto text = engine::AtomicFile::Read(path);
  if (!text) return;
  // Text that does not parse becomes a JSON null, which then takes the same branch as a document
  // of the wrong kind.
  nlohmann::json doc = engine::JsonText::Parse(*text).value_or(nlohmann::json());
  if (!doc.is_object()) {
    engine::Log::Error("AndroidDevice: " + path.string() +
                       " is not a JSON object of texts; every A/B parameter keeps its default");
    return;
  }
  for (auto& [name, value] : doc.items()) {
    // From {"a": "1", "b": 2} only "a" is kept.
    if (value.is_string()) (*abParams_)[name] = value.get<std::string>();
    else engine::Log::Warning("AndroidDevice: A/B parameter '" + name + "' is not a text; ignored");
  }
}

std::string AndroidDevice::ABParam(const std::string& name, const std::string& defaultValue) {
  std::lock_guard lock(mutex_);
  if (!abParams_) LoadABSettings();
  auto it = abParams_->find(name);
  return it == abParams_->end() ? defaultValue : it->second;
}

void AndroidDevice::SetABParam(const std::string& name, std::string value) {
  std::lock_guard lock(mutex_);
  // Loading first keeps the file's other parameters readable beside this one, and the value set
  // here wins over the file's. It stays in memory and is not written back.
  if (!abParams_) LoadABSettings();
  (*abParams_)[name] = std::move(value);
}

void AndroidDevice::TriggerDiversion(const std::string& name) {
  std::lock_guard lock(mutex_);
  diversions_.push_back(name);
}

std::vector<std::string> AndroidDevice::TriggeredDiversions() const {
  std::lock_guard lock(mutex_);
  return diversions_;
}

void AndroidDevice::Record(UsageRecord record) {
  std::lock_guard lock(mutex_);
  records_.push_back(std::move(record));
}

std::vector<UsageRecord> AndroidDevice::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::vector<UsageRecord> AndroidDevice::RecordsOf(const std::string& path) const {
  std::vector<UsageRecord> out;
  // Records() locks and returns a copy, so matching entries can be moved out of it without
  // touching records_. Taking the lock here as well would deadlock.
  for (UsageRecord& r : Records())
    if (r.path == path) out.push_back(std::move(r));
  return out;
}

void AndroidDevice::ClearRecords() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

bool AndroidDevice::HasPermission(const std::string& permission) const {
  std::lock_guard lock(mutex_);
  return granted_.count(permission) != 0;
}

void AndroidDevice::RequestPermission(const std::string& permission) {
  std::lock_guard lock(mutex_);
  // Each request is listed, repeats included, while granted_ holds a permission once.
  permissionRequests_.push_back(permission);
  granted_.insert(permission);
}

void AndroidDevice::SetPermission(const std::string& permission, bool granted) {
  std::lock_guard lock(mutex_);
  if (granted) granted_.insert(permission);
  else granted_.erase(permission);
}

std::vector<std::string> AndroidDevice::PermissionRequests() const {
  std::lock_guard lock(mutex_);
  return permissionRequests_;
}

void AndroidDevice::ActivityCalled(const std::string& method) {
  std::lock_guard lock(mutex_);
  activityCalls_.push_back(method);
}

std::vector<std::string> AndroidDevice::ActivityCalls() const {
  std::lock_guard lock(mutex_);
  return activityCalls_;
}

void AndroidDevice::SetPersonalizedAds(bool on) {
  std::lock_guard lock(mutex_);
  personalizedAds_ = on;
}

void AndroidDevice::SetPersonalizedPush(bool on) {
  std::lock_guard lock(mutex_);
  personalizedPush_ = on;
}

std::optional<bool> AndroidDevice::personalizedAds() const {
  std::lock_guard lock(mutex_);
  return personalizedAds_;
}

std::optional<bool> AndroidDevice::personalizedPush() const {
  std::lock_guard lock(mutex_);
  return personalizedPush_;
}

std::shared_ptr<AdvertSdk> AndroidDevice::Adverts() {
  if (!adverts_) {
    engine::Runtime& runtime = engine::Runtime::Current();
    adverts_ = std::make_shared<AdvertSdk>(runtime.Service<engine::JavaThreads>().ui(), runtime.dispatcher());
  }
  return adverts_;
}

engine::JavaRef AndroidDevice::MediationManager() {
  // Adverts() returns the kept instance, so the mediation manager, the modules and the activity
  // all share one AdvertSdk.
  if (!mediation_) mediation_ = MakeMediationManager(Adverts());
  return mediation_;
}

engine::JavaRef AndroidDevice::Modules() {
  if (!modules_) modules_ = MakeModules(Adverts(), MediationManager());
  return modules_;
}

engine::JavaRef AndroidDevice::ABManager() {
  if (!abManager_) abManager_ = MakeABManager();
  return abManager_;
}

engine::JavaRef AndroidDevice::Activity() {
  // The activity holds the UI looper by reference, so JavaThreads has to outlive it.
  if (!activity_) activity_ = MakeActivity(Adverts(), engine::Runtime::Current().Service<engine::JavaThreads>().ui());
  return activity_;
}

void AndroidDevice::OnShutdown() {
  // Tests the pointer instead of calling Adverts(), which would create the advert side just to
  // stop it.
  if (adverts_) adverts_->Stop();
}

}  // namespace android
