#pragma once
// The loading screen of every level change. Its first showing is the launch loading: the
// statement, the consent dialog until agreed, the storage-permission ask, the wait for the
// network and the SDK's user token, and the SDK starts; on a fresh install's first launch a
// Play button stands in for the progress bar. It hides once the SDK start-up has finished.
#include "core/kit/MulticastAction.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace Korvane {

class UILaunchAgreement;

class LoadingViewController : public BaseView {
 public:
  static constexpr float FirstLoadTimeLimit = 3;
  static constexpr const char* kPrivacyPolicyKey = "privacy_policy";
  static constexpr const char* kPermissionCheckLastKey = "permission_check_last";
  static constexpr long long kPermissionInterval = 172801;  // seconds: two days and one
  static constexpr float kTokenPoll = 0.2f;                 // game seconds
  static constexpr float kTokenToastInterval = 5.0f;        // game seconds
  static constexpr const char* kLoadFailedText = "关卡加载失败，请重试";

  engine::Ref<engine::Text> loadingTxt;
  engine::Ref<engine::GameObject> loadingSliderGroup;
  engine::Ref<engine::Slider> loadingSlider;
  engine::Ref<engine::Button> btnPlay;
  engine::Ref<engine::GameObject> Statement;
  engine::Ref<UILaunchAgreement> launchAgreement;
  // Offered in place of the bar when a level does not load.
  engine::Ref<engine::Button> btnRetry;
  bool isBtnPlayBeClicked = false;
  float timeClickPlay = 0;
  bool bInitSdk = false;
  bool bIsLaunchLoading = true;
  bool isBtnRetryClicked = false;
  float m_beginTime = 0;

  void DoEnter() override;
  void DoExit() override;
  void Init();
  void Uninit();
  void HandleExit();
  void BtnClickPlay();
  bool IsBtnPlayBeClicked() const { return isBtnPlayBeClicked; }
  bool IsTimeReady() const;
  void SetLoadingText(const std::string& text);
  void SetLoadingAmount(float amount);
  void InitSDK();
  // A level that did not load: the message in place of the loading text, the bar hidden and
  // the retry button shown; a press sets isBtnRetryClicked.
  void ShowLoadFailed();
  // Back to the loading text and bar for the next attempt.
  void HideLoadFailed();
  bool CanOfferRetry() const { return static_cast<bool>(btnRetry); }
  static bool HasAgree();
  static void SetAgree(int agree);
  static void OnUserClickAgree();
  static void CheckRequestPermission();

  void Serialize(engine::Fields& f) override;
  void OnDestroy() override;

 private:
  static bool IsFirstEnterGame();
  void StartLaunchSequence();
  engine::Routine LaunchSequence();
  engine::Routine NetworkAndTokenWait();
  engine::Routine HideWhenSdkReady();

  engine::ListenerHandle playHandle_;
  engine::ListenerHandle retryHandle_;
  int agreeHandle_ = MulticastAction<>::NO_HANDLE;
  engine::RoutineHandle launch_;
};

}  // namespace Korvane
