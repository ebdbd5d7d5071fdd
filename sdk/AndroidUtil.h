#pragma once
// Android helpers of the privacy panel: the notification state, the push settings and the
// system's page of this application's details. Java failures are reported or logged.
namespace Korvane {

class AndroidUtil {
 public:
  AndroidUtil() = delete;
  static bool IsNotificationEnabled();
  static void OpenPushSetting();
  static void OpenSystemAppSetting();
};

}  // namespace Korvane
