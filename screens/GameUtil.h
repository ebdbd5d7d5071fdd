#pragma once
// Small shared helpers: the network test, the rate-limited network toast and the
// account-creation time.
#include <cstdint>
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
  // The stored creation stamp; 0 when missing, empty or not a 64-bit integer.
  static std::int64_t GetCreateAccountTime();
  // Form-style URL escaping (UTF-8 bytes as %XX, a blank as "+"), then every "+" as "%20".
  static std::string MyEscapeURL(const std::string& url);
  // The characters in reverse order; a character of several bytes stays whole.
  static std::string ReverseString(const std::string& s);
  static bool IsNormalPlaying();
  static bool IsApplicationQuiting() { return !IsNormalPlaying(); }
  // How many network toasts the current runtime has shown.
  static int NetworkToastCount();
};

}  // namespace Korvane
