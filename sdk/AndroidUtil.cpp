/*
 * Asks Java for the notification state and opens system settings screens. Each method makes its
 * Java calls inside one try block and stops std::exception there, so a failed call ends in a
 * report or a log line and not in the caller.
 */
#include "sdk/AndroidUtil.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/java/AndroidJavaClass.h"
#include "sdk/CrashReporter.h"

namespace Korvane {

namespace {
constexpr const char* kBridgeClass = "com.game.vantix.skelda.MolvarBridge";
constexpr const char* kPlayerClass = "com.molvar.player.MolvarPlayer";
}  // namespace

bool AndroidUtil::IsNotificationEnabled() {
  try {
    return engine::AndroidJavaClass(kBridgeClass).CallStatic<bool>("isNotificationEnabled");
  } catch (const std::exception& e) {
    sdk::CrashReporter::ReportException("AndroidUtil.IsNotificationEnabled", e.what());
    // A failed query gives the same answer as disabled notifications; only the report tells them
    // apart.
    return false;
  }
}

void AndroidUtil::OpenPushSetting() {
  try {
    engine::AndroidJavaClass(kBridgeClass).CallStatic("openPushSetting");
  } catch (const std::exception& e) {
    sdk::CrashReporter::ReportException("AndroidUtil.OpenPushSetting", e.what());
  }
  // Sits after the try block, so it is logged after a failed call too and does not prove that the
  // screen opened.
  engine::Log::Info("打开推送权限系统设置");
}

void AndroidUtil::OpenSystemAppSetting() {
  try {
    auto activity = engine::AndroidJavaClass(kPlayerClass).GetStatic<engine::AndroidJavaObject>("currentActivity");
    const std::string packageName = activity.Call<std::string>("getPackageName");
    // Builds an opaque URI that names this app, for example package:com.example.game; the null is
    // the absent fragment.
    auto uri = engine::AndroidJavaClass("android.net.Uri")
                   .CallStatic<engine::AndroidJavaObject>("fromParts", "package", packageName, nullptr);
    auto intent = engine::AndroidJavaObject::New("android.content.Intent", "android.settings.SETTINGS", uri);
    auto component = engine::AndroidJavaObject::New("android.content.ComponentName", "com.android.settings",
                                                    "com.android.settings.applications.InstalledAppDetails");
    intent.Call("addCategory", "android.intent.category.DEFAULT");
    intent.Call("setFlags", 0x10000000);
    // An explicit component picks the target screen, so Android does not resolve it from the
    // action or category.
    intent.Call("setComponent", component);
    activity.Call("startActivity", intent);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("AndroidUtil.OpenSystemAppSetting: ") + e.what());
  }
}

}  // namespace Korvane
