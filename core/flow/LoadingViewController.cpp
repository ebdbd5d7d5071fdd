/*
 * Runs the loading screen and, at launch, the start-up work behind it. DoEnter arms the widgets
 * and, during launch, either starts the launch sequence at once or, on a first launch, leaves that
 * to the Play button. The sequence asks for storage permission, waits for network and token,
 * starts the SDK services and raises bInitSdk last. DoExit does not hide the screen itself: it
 * starts a routine that polls bInitSdk first. SceneChangeManager works from outside, polling the
 * play and retry flags and setting the text and bar.
 */
#include "core/flow/LoadingViewController.h"

#include <charconv>
#include <string>

#include "ads/AdManager.h"
#include "ads/AndroidCallHelper.h"
#include "ads/VelmoTuCache.h"
#include "core/kit/QualitySetting.h"
#include "data/GameProfileManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/java/AndroidPermission.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "screens/GameUtil.h"
#include "core/kit/TimeUtil.h"
#include "sdk/ABTestManager.h"
#include "sdk/CrashReporter.h"
#include "sdk/TLog.h"
#include "sdk/UILaunchAgreement.h"
#include "sdk/Velmo.h"

namespace Korvane {

ENGINE_COMPONENT(LoadingViewController);

namespace {

void Show(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace

void LoadingViewController::Serialize(engine::Fields& f) {
  f("loadingTxt", loadingTxt);
  f("loadingSliderGroup", loadingSliderGroup);
  f("loadingSlider", loadingSlider);
  f("btnPlay", btnPlay);
  f("Statement", Statement);
  f("launchAgreement", launchAgreement);
  f("btnRetry", btnRetry);
}

// Without a commercialization manager the answer is false, so DoEnter takes the progress-bar path
// and no Play press is needed.
bool LoadingViewController::IsFirstEnterGame() {
  auto* root = KorvaneGameCommercializationManager::Instance();
  return root && root->IsFirstEnterGame();
}

void LoadingViewController::DoEnter() {
  gameObject().SetActive(true);
  Show(Statement.get(), bIsLaunchLoading);
  if (IsFirstEnterGame()) {
    if (loadingTxt) Show(&loadingTxt->gameObject(), false);
    Show(loadingSliderGroup.get(), false);
    if (btnPlay) Show(&btnPlay->gameObject(), true);
    GameProfileManager::ProfileEnd(GameProfileManager::ProfileTag::FirstBoost2PrivacyPolicy);
  } else {
    if (loadingTxt) Show(&loadingTxt->gameObject(), true);
    Show(loadingSliderGroup.get(), true);
    if (btnPlay) Show(&btnPlay->gameObject(), false);
    // Half full is the floor of the bar: SceneChangeManager later shows max(0.5, progress), so the
    // bar does not drop back when real progress starts near 0.
    SetLoadingAmount(0.5f);
    // Later level changes skip the sequence; bInitSdk is then still true from launch, so the next
    // DoExit can hide the screen without waiting.
    if (bIsLaunchLoading) StartLaunchSequence();
  }
  Init();
  QualitySetting::HighFrameRate();
  if (UILaunchAgreement* agreement = launchAgreement.get()) {
    if (!bIsLaunchLoading || HasAgree()) {
      agreement->gameObject().SetActive(false);
    } else {
      agreement->gameObject().SetActive(true);
      // DoEnter can run again before launch loading ends; the handle check keeps the consent
      // callback from being added twice.
      if (agreeHandle_ == MulticastAction<>::NO_HANDLE)
        agreeHandle_ = agreement->mAgreeCallback.Add([] { OnUserClickAgree(); });
    }
  }
}

void LoadingViewController::DoExit() {
  // The screen stays up until the SDK start-up is done, even if the level was ready earlier.
  StartRoutine(HideWhenSdkReady());
  if (bIsLaunchLoading) {
    TLog::Add("path_login", "LoginViewFinishLoading", {});
    // m_beginTime is set by LaunchSequence, so on a first launch the measured time starts at the
    // Play press, not when the screen appeared.
    const float used = engine::Time::time() - m_beginTime;
    TLog::Add("path_login", "OnLoginViewHide", {"usedTime", std::to_string(TimeUtil::MolvarTime2MS(used))});
    // Cleared after the first exit, so later showings skip the statement, the consent dialog, the
    // launch sequence and this telemetry.
    bIsLaunchLoading = false;
  }
}

engine::Routine LoadingViewController::HideWhenSdkReady() {
  while (!bInitSdk) co_await engine::NextFrame{};
  Uninit();
  gameObject().SetActive(false);
}

void LoadingViewController::Init() {
  // Reset on each showing, because SceneChangeManager holds the first level load until this flag
  // turns true.
  isBtnPlayBeClicked = false;
  if (engine::Button* play = btnPlay.get())
    if (!playHandle_) playHandle_ = play->onClick.AddListener([this] { BtnClickPlay(); });
}

void LoadingViewController::Uninit() {
  if (engine::Button* play = btnPlay.get()) play->onClick.RemoveListener(playHandle_);
  // An empty handle lets the next Init register the listener again; a stale one would leave the
  // Play button dead.
  playHandle_ = {};
}

void LoadingViewController::ShowLoadFailed() {
  // Must be cleared before the button is offered: SceneChangeManager polls this flag next, and an
  // old press would count as an immediate retry.
  isBtnRetryClicked = false;
  if (loadingTxt) {
    Show(&loadingTxt->gameObject(), true);
    SetLoadingText(kLoadFailedText);
  }
  Show(loadingSliderGroup.get(), false);
  if (engine::Button* retry = btnRetry.get()) {
    Show(&retry->gameObject(), true);
    if (!retryHandle_) retryHandle_ = retry->onClick.AddListener([this] { isBtnRetryClicked = true; });
  }
}

void LoadingViewController::HideLoadFailed() {
  if (engine::Button* retry = btnRetry.get()) {
    retry->onClick.RemoveListener(retryHandle_);
    Show(&retry->gameObject(), false);
  }
  retryHandle_ = {};
  isBtnRetryClicked = false;
  // The label still holds the failure message here; the next load attempt overwrites it with the
  // animated loading text.
  if (loadingTxt) Show(&loadingTxt->gameObject(), true);
  Show(loadingSliderGroup.get(), true);
  SetLoadingAmount(0.5f);
}

// The play and retry listeners capture this, so they have to be removed before the object goes
// away.
void LoadingViewController::OnDestroy() {
  Uninit();
  if (engine::Button* retry = btnRetry.get()) retry->onClick.RemoveListener(retryHandle_);
  if (UILaunchAgreement* agreement = launchAgreement.get()) agreement->mAgreeCallback.Remove(agreeHandle_);
}

// Hides at once, unlike DoExit: it does not wait for bInitSdk, logs no telemetry and leaves
// bIsLaunchLoading as it was.
void LoadingViewController::HandleExit() {
  Uninit();
  gameObject().SetActive(false);
}

void LoadingViewController::BtnClickPlay() {
  // Without a network the press changes nothing: the button stays, isBtnPlayBeClicked stays false,
  // and the player can press again.
  if (!GameUtil::IsNetworkValid()) {
    GameUtil::ShowNetworkToast();
    return;
  }
  if (btnPlay) Show(&btnPlay->gameObject(), false);
  if (loadingTxt) Show(&loadingTxt->gameObject(), true);
  Show(loadingSliderGroup.get(), true);
  SetLoadingAmount(0.5f);
  isBtnPlayBeClicked = true;
  // Starts the minimum showing time that IsTimeReady measures.
  timeClickPlay = engine::Time::realtimeSinceStartup();
  StartLaunchSequence();
}

// Real time, not game time: a press at 12.0 s makes this true from 15.0 s on. SceneChangeManager
// holds the bar until then on a first launch.
bool LoadingViewController::IsTimeReady() const {
  return engine::Time::realtimeSinceStartup() - timeClickPlay >= FirstLoadTimeLimit;
}

void LoadingViewController::SetLoadingText(const std::string& text) {
  if (engine::Text* label = loadingTxt.get()) label->set_text(text);
}

void LoadingViewController::SetLoadingAmount(float amount) {
  if (engine::Slider* bar = loadingSlider.get()) bar->set_value(amount);
}

void LoadingViewController::InitSDK() { StartLaunchSequence(); }

// A new sequence replaces a running one, so the SDK services start once per sequence.
void LoadingViewController::StartLaunchSequence() {
  // Lowered before the new run begins, so a hide already waiting in HideWhenSdkReady waits for
  // this run to finish.
  bInitSdk = false;
  launch_.Stop();
  launch_ = StartRoutine(LaunchSequence());
}

// A missing key reads as 0, so a fresh install counts as not agreed; only the value 1 counts as
// consent.
bool LoadingViewController::HasAgree() { return engine::PlayerPrefs::GetInt(kPrivacyPolicyKey, 0) == 1; }

void LoadingViewController::SetAgree(int agree) {
  engine::PlayerPrefs::SetInt(kPrivacyPolicyKey, agree);
  GameUtil::RecordCreateAccountTime();
}

void LoadingViewController::OnUserClickAgree() {
  // Stored before the Android side is notified, so HasAgree is already true when that call is
  // made.
  engine::PlayerPrefs::SetInt(kPrivacyPolicyKey, 1);
  GameUtil::RecordCreateAccountTime();
  AndroidCallHelper::Instance()->NotifyClickUserAgreement_U2A();
}

// Asks at most once per kPermissionInterval. With no stored time, last is 0 and the ask goes out
// at once; after an ask at 1000000, the next can come at 1172801, not at 1172800.
void LoadingViewController::CheckRequestPermission() {
  const long long now = TimeUtil::GetNowTimestampS();
  const std::string stored = engine::PlayerPrefs::GetString(kPermissionCheckLastKey, "0");
  long long last = 0;
  auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), last);
  // The end check rejects trailing characters: "12x" parses as 12 without an error code but stops
  // before the end of the string.
  if (ec != std::errc() || end != stored.data() + stored.size()) {
    engine::Log::Warning("LoadingViewController: stored permission_check_last '" + stored +
                         "' is not a number; asking again");
    // from_chars may already have written a leading number such as the 12 of "12x", so it has to
    // be reset.
    last = 0;
  }
  if (now - last < kPermissionInterval) return;
  // Saved before the request, so the interval runs from the ask itself, whatever the user answers.
  engine::PlayerPrefs::SetString(kPermissionCheckLastKey, std::to_string(now));
  engine::AndroidPermission::RequestUserPermissions(
      {"android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.READ_EXTERNAL_STORAGE"});
}

engine::Routine LoadingViewController::LaunchSequence() {
  m_beginTime = engine::Time::time();
  TLog::Add("path_login", "LoginViewBeginLoading", {});
  co_await engine::NextFrame{};
  CheckRequestPermission();
  // The services below start only after this returns; with no network or no token the sequence
  // stays here and the screen cannot hide.
  co_await NetworkAndTokenWait();
  AdManager::Instance()->Init();
  VelmoTuCache::Instance()->Init();
  mainland::ABTestManager::Instance()->Init();
  sdk::CrashReporter::InstallExceptionHandler();
  // Has to come last, since this flag releases HideWhenSdkReady.
  bInitSdk = true;
}

// The token is only tested for being empty: it never goes into a log line.
engine::Routine LoadingViewController::NetworkAndTokenWait() {
  // Starting from now means the first toast comes after about five seconds rather than on the
  // first failed check.
  float lastToast = engine::Time::time();
  for (;;) {
    const std::string token = Velmo::Velmo::Instance().Usage().getToken();
    // Both conditions have to hold in the same poll. The check comes before the wait, so a ready
    // device passes without delay.
    if (GameUtil::IsNetworkValid() && !token.empty()) co_return;
    co_await engine::WaitForSeconds{kTokenPoll};
    if (engine::Time::time() - lastToast >= kTokenToastInterval) {
      lastToast = engine::Time::time();
      GameUtil::ShowNetworkToast();
    }
  }
}

}  // namespace Korvane
