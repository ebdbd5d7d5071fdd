/*
 * Drives a consent dialog: Start wires the two buttons and the text links, and OnDestroy detaches
 * the buttons again. Refusing logs the click and quits the application; agreeing hides the dialog
 * and then runs mAgreeCallback. A clicked link passes its id through OnClickText to OpenPage,
 * which joins host and path.
 */
#include "sdk/UILaunchAgreement.h"

#include "core/kit/RZUtilities.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "sdk/PublisherSettings.h"
#include "sdk/TLog.h"

namespace Korvane {

ENGINE_COMPONENT(UILaunchAgreement);

void UILaunchAgreement::Serialize(engine::Fields& f) {
  f("btnClose", btnClose);
  f("btnOK", btnOK);
  f("mLinkTextEvent", mLinkTextEvent);
}

void UILaunchAgreement::Start() {
  // An unset reference leaves that control without a handler; the handle is kept so that OnDestroy
  // can remove exactly this listener.
  if (auto* b = btnClose.get()) closeHandle_ = b->onClick.AddListener([this] { OnBtnClose(); });
  if (auto* b = btnOK.get()) okHandle_ = b->onClick.AddListener([this] { OnBtnOK(); });
  if (auto* links = mLinkTextEvent.get()) {
    links->mClickCallback = [this](const std::string& id) { OnClickText(id); };
    links->mCamera = engine::Camera::main();
  }
  TLog::Add("path_login", "LoginViewShowPrivacy", {});
}

void UILaunchAgreement::OnDestroy() {
  if (auto* b = btnClose.get()) b->onClick.RemoveListener(closeHandle_);
  if (auto* b = btnOK.get()) b->onClick.RemoveListener(okHandle_);
}

void UILaunchAgreement::OnClickText(const std::string& metaData) {
  if (metaData == "privacy") OpenPage(kPrivacyPolicyPath);
  else if (metaData == "user") OpenPage(kUserAgreementPath);
}

void UILaunchAgreement::OnBtnClose() {
  TLog::Add("path_login", "LoginViewClickRefuseButton", {});
  engine::Application::Quit();
}

void UILaunchAgreement::OnBtnOK() {
  TLog::Add("path_login", "LoginViewClickEnterButton", {});
  // The dialog is already inactive when the callback runs.
  gameObject().SetActive(false);
  RZUtilities::SafeExecute(mAgreeCallback);
}

void UILaunchAgreement::OpenPage(const char* path) {
  const std::string host = PublisherSettings::WebHost();
  // An empty host would leave only the path, which is no complete address.
  if (host.empty()) {
    engine::Log::Error(std::string("UILaunchAgreement: no web host is set; ") + path + " is not opened");
    return;
  }
  engine::Application::OpenURL(host + path);
}

}  // namespace Korvane
