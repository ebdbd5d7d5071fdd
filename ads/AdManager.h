#pragma once
// The advert front: the one object through which the game-facing facade starts and hides
// adverts, and where every advert callback comes back to the main thread (it drains the advert
// queue once per frame, after the SDK's dispatcher). Init starts the show logic, the daily
// online-time clock, the stored platform preferences and the game server's repeating
// key-action request; pause, resume and quit reach the online-time clock.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdTaskQueue.h"
#include "ads/AdType.h"
#include "core/kit/MonoSingleton.h"
#include "core/kit/MulticastAction.h"
#include "engine/core/Routine.h"
#include "sdk/GameRootTime.h"
#include "sdk/PlatformPrefs.h"

class VelmoHelper;

class AdManager : public Korvane::MonoSingleton<AdManager> {
 public:
  using Action = std::function<void()>;
  using UnitAction = std::function<void(int)>;

  // The layouts of the bottom native advert.
  enum class InfoFlowType : int { Type300x125 = 0, Type300x266 = 1, TypeBigImage = 2, TypeRightImage = 3, TypeWideSlim = 4 };

  // The foreground message of the Android side.
  struct AppStateModel {
    bool isForeground = false;
    long long duration = 0;
  };
  // Nothing when the text is not such a record.
  static std::optional<AppStateModel> ParseAppState(const std::string& stateJson);

  AdManager();
  ~AdManager() override;

  // The running game's advert queue (main thread). Other threads post to a queue they were
  // handed, or through PostAction.
  static std::shared_ptr<AdTaskQueue> TaskQueue();
  // Any thread.
  static void PostAction(Action action);
  // Main thread: enqueues the action after `delay` seconds of game time.
  static void PostDelay(Action action, float delay);

  void Init();
  bool IsInit() const { return helper != nullptr; }

  void StartRewardAd(int tu, Action onDoneCallback, Action onFailCallback, bool showLoading, std::string position);
  void StartFullscreenAd(int tu, std::vector<AdType> adTypes, Action onDoneCallback, Action onFailCallback,
                         bool showLoading, std::string position);
  void StartInfoFlowAd(int tu, std::string uniqueId, InfoFlowType type, int x, int y, int width, int height,
                       UnitAction onShow, UnitAction onClick, UnitAction onClose, UnitAction onFail,
                       std::string position);
  void HideInfoFlowAd(int tu, const std::string& uniqueId, bool bCache);
  void StartBannerAd(int tu, const std::string& uniqueId, Action onShown, const std::string& position);
  void HideBannerAd(int tu);
  void StartSplashAd();
  void StartVarnelAd(int tu, Action onDoneCallback, Action onFailCallback);

  // The Android side's message "AdManager.OnAppForeground".
  void OnAppForeground(const std::string& stateJson);

  // The run's online-time clock and its stored day.
  static Korvane::GameRootTime& mGameTime();
  static Korvane::PlatformPrefs& mPrefs();

  std::unique_ptr<VelmoHelper> helper;
  Korvane::MulticastAction<> NetworkInvalidToastEvent;
  Korvane::MulticastAction<> AdFailedToastEvent;

  void Awake() override;
  void LateUpdate() override;
  void OnApplicationPause(bool pauseStatus) override;
  void OnApplicationQuit() override;

 private:
  static bool NetworkTest(const std::string& position);
  static std::string PositionRule(std::string position);
  engine::Routine Delay(Action action, float delay);
};
