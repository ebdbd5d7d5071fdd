/*
 * Static helpers for the network state, toasts, stored account time and text conversion. The toast
 * limiter keeps its state in a runtime service, while the account time passes through PlayerPrefs
 * as decimal text, written by one method and strictly parsed by another.
 */
#include "screens/GameUtil.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Application.h"
#include "engine/ui/Utf8.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "core/kit/TimeUtil.h"
#include "sdk/GlentSDK.h"

namespace Korvane {

namespace {

// The last toast time lives as long as the runtime (the process, in the game).
struct NetworkToastClock : engine::RuntimeService {
  float sLastShowNetworkToastTime = 0;
  int shown = 0;  // also tells a first toast at game time 0 from none at all
};

NetworkToastClock& ToastClock() { return engine::Runtime::Current().Service<NetworkToastClock>(); }

}  // namespace

bool GameUtil::IsNetworkValid() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void GameUtil::ShowNetworkToast() {
  NetworkToastClock& clock = ToastClock();
  const float now = engine::Time::time();
  // A toast shown at 10.0 blocks a call at 12.0 (2.0 is under 3.5) but not one at 13.5. Blocked
  // calls leave the clock alone, so frequent calls cannot postpone the next toast.
  if (clock.shown > 0 && now - clock.sLastShowNetworkToastTime < kNetworkToastInterval)
    return;
  clock.sLastShowNetworkToastTime = now;
  ++clock.shown;
  engine::Log::Info(std::string("Toast: ") + kNetworkToastText);
  Glentary::GlentSDK::ShowToastText(kNetworkToastText);
}

std::int64_t GameUtil::GetCreateAccountTime() {
  const std::string text = engine::PlayerPrefs::GetString(kCreateAccountTimeKey, "");
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text has to be one number: "12a" stops before the end and an overflowing value sets
  // ec, and both give 0.
  if (text.empty() || ec != std::errc() || ptr != end) return 0;
  return value;
}

std::string GameUtil::MyEscapeURL(const std::string& url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps bytes above 127 positive, so the shift below gives an index from 0 to
  // 15. The byte C3 becomes "%C3", and a literal plus becomes "%2B".
  for (unsigned char c : url) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '*') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += "%20";  // the form style's "+", replaced as the mail links need
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string GameUtil::ReverseString(const std::string& s) {
  // Decoding first makes the reversal work on code points; reversing the raw bytes would break
  // multi-byte sequences.
  std::u32string chars = engine::DecodeUtf8(s);
  std::reverse(chars.begin(), chars.end());
  return engine::EncodeUtf8(chars);
}

bool GameUtil::IsNormalPlaying() { return engine::Time::time() > 0; }

int GameUtil::NetworkToastCount() { return ToastClock().shown; }

// Replaces an earlier stamp if there is one, and saves at once.
void GameUtil::RecordCreateAccountTime() {
  engine::PlayerPrefs::SetString(kCreateAccountTimeKey, std::to_string(TimeUtil::GetNowTimestampS()));
  engine::PlayerPrefs::Save();
}

}  // namespace Korvane
