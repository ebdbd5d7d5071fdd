#pragma once
// Small shared helpers: the network test, the rate-limited network toast and the
// account-creation time.
#include <string>

namespace Korvane {

class GameUtil {
 public:
  GameUtil() = delete;
  static constexpr const char* kNetworkToastText = "网络异常，请检查网络连接！";
  static constexpr const char* kCreateAccountTimeKey = "CreateAccountTimeKey";
  static constexpr float kNetworkToastInterval = 3.5f;  // game seconds

  static bool IsNetworkValid();
  // At most once per 3.5 s of game time; the first call always shows.
  static void ShowNetworkToast();
  static void RecordCreateAccountTime();
  // How many network toasts the current runtime has shown.
  static int NetworkToastCount();
};

}  // namespace Korvane
