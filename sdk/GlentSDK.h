#pragma once
// The second publisher facade: short text toasts, the loading dialog shown while a rewarded
// advert loads, and the A/B bridge accessor. The analytics entry points do nothing.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "sdk/ABTest.h"

namespace engine {
class Canvas;
}
class LanguageManager;

namespace Glentary {

// The rate prompt's constants.
struct Consts {
  static constexpr int RATE_SUBMIT_SHOW_TIMES = 1;
  static constexpr int RATE_LATER_SHOW_TIMES = 2;
  static constexpr long long RATE_LATER_SHOW_INTERVAL = 86400;
  static constexpr const char* RATE_PREFSKEY_SUBMIT_COUNT = "PrefsKey-Rate-Submit-Count";
  static constexpr const char* RATE_PREFSKEY_LATER_COUNT = "PrefsKey-Rate-Later-Count";
  static constexpr const char* RATE_PREFSKEY_TIMESTAMP = "PrefsKey-Rate-Timestamp";
};

class GlentSDK {
 public:
  GlentSDK() = delete;
  static constexpr const char* Version = "1.1.3";
  static constexpr const char* kToastTemplate = "Prefabs/GlentToast";
  static constexpr const char* kLoadingTemplate = "Prefabs/LoadingDialog";

  // A toast of 3 s. Every call makes its own toast.
  static void ShowToastText(const std::string& text);
  static void ShowToastText(const std::string& text, float seconds);
  static void ShowToast(const std::string& key, float seconds);
  // One loading dialog at most: a second show while one is up keeps that one.
  static void ShowLoading();
  static void HideLoading();
  static engine::GameObject* LoadingDialog();

  static ::Velmo::ABTest& ABTest();
  static LanguageManager& Language();
  static void InitRoot(engine::GameObject* gameObject);
  static engine::GameObject* GetRoot();
  static engine::Canvas* GetSystemCanvas();

  static void OnGameStarted(int) {}
  static void OnGameFinished(float) {}
  static void OnGameFinished(bool, float, int) {}
  static void TrackCustomEvent(const std::string&) {}
};

// A push manager without behaviour, made at first use.
class PushManager {
 public:
  static PushManager& Instance();
};

struct ScoreShouldShowData {
  int version = 0;
  bool should_show = false;
};

struct ScoreConfigData {
  ScoreShouldShowData ios;
  ScoreShouldShowData android;
};

}  // namespace Glentary
