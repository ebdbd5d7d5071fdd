/*
 * Drives a settings popup from the moment it is shown until it is hidden or destroyed. OnShow
 * copies the saved switches into the toggles and icons, then attaches the listeners and lays the
 * panel out with or without the debug button. While it is open, toggle changes go straight to the
 * save setters, and the buttons open panels, a web page, a mail draft or the debug menu. OnHide
 * and OnDestroy both go through Uninit, which detaches the listeners. References are tested before
 * use, so a missing widget disables only its own part.
 */
#include "screens/SettingsPopupSubView.h"

#include "debug/DebugViewManager.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SystemInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "screens/GameUtil.h"
#include "screens/ScreenServices.h"
#include "screens/ViewReferences.h"
#include "sdk/PublisherSettings.h"
#include "sdk/Velmo.h"

namespace Korvane {

ENGINE_COMPONENT(SettingsPopupSubView);

// The strings are the keys the scene data is bound by, so renaming one here without changing the
// data breaks that reference.
void SettingsPopupSubView::Serialize(engine::Fields& f) {
  f("toggleAudio", toggleAudio);
  f("toggleVibration", toggleVibration);
  f("btnClose", btnClose);
  f("imgVibrationOff", imgVibrationOff);
  f("imgAudioOff", imgAudioOff);
  f("btnPrivacyPolicy", btnPrivacyPolicy);
  f("btnUELA", btnUELA);
  f("btnClear", btnClear);
  f("btnComplaint", btnComplaint);
  f("btnDebug", btnDebug);
  f("textVersion", textVersion);
  f("pnlPPSettingGo", pnlPPSettingGo);
  f("pnlClearUserDataGo", pnlClearUserDataGo);
  f("imgBG", imgBG);
}

// Checks the same fourteen references that Serialize binds. A field added to one list belongs in
// the other as well.
void SettingsPopupSubView::Awake() {
  ViewReferences check("SettingsPopupSubView");
  check.Require("toggleAudio", static_cast<bool>(toggleAudio));
  check.Require("toggleVibration", static_cast<bool>(toggleVibration));
  check.Require("btnClose", static_cast<bool>(btnClose));
  check.Require("imgVibrationOff", static_cast<bool>(imgVibrationOff));
  check.Require("imgAudioOff", static_cast<bool>(imgAudioOff));
  check.Require("btnPrivacyPolicy", static_cast<bool>(btnPrivacyPolicy));
  check.Require("btnUELA", static_cast<bool>(btnUELA));
  check.Require("btnClear", static_cast<bool>(btnClear));
  check.Require("btnComplaint", static_cast<bool>(btnComplaint));
  check.Require("btnDebug", static_cast<bool>(btnDebug));
  check.Require("textVersion", static_cast<bool>(textVersion));
  check.Require("pnlPPSettingGo", static_cast<bool>(pnlPPSettingGo));
  check.Require("pnlClearUserDataGo", static_cast<bool>(pnlClearUserDataGo));
  check.Require("imgBG", static_cast<bool>(imgBG));
}

// The listeners capture a raw this pointer, so they must be gone before the component is, even if
// the popup was never hidden.
void SettingsPopupSubView::OnDestroy() { Uninit(); }

void SettingsPopupSubView::OnShow() {
  gameObject().SetActive(true);
  GameDataSerializationManager* save = screens::Save();
  // Without a save both switches show as on.
  const bool sound = save ? save->SoundOn() : true;
  const bool vibration = save ? save->VibrationOn() : true;
  // Set before the listeners are added, so showing saves nothing.
  if (toggleAudio) toggleAudio->set_isOn(sound);
  if (toggleVibration) toggleVibration->set_isOn(vibration);
  // The icons are set directly because the listeners that normally update them are not attached
  // yet.
  UpdateToggleAudio(sound);
  UpdateToggleVibration(vibration);
  UpdateVersion();
  Init();
  // Only a build with a debug access code offers the menu; the code page guards it.
  ShowDebugButton(DebugViewManager::HasAccessCode());
}

void SettingsPopupSubView::OnHide() {
  Uninit();
  gameObject().SetActive(false);
}

void SettingsPopupSubView::BtnClickClose() { OnHide(); }

// Each slot in handles_ has a fixed owner: 0 and 1 are the toggles, 2 to 7 the buttons. Uninit
// relies on these numbers.
void SettingsPopupSubView::Init() {
  Uninit();  // listeners exist once, while the popup is open
  if (toggleAudio) handles_[0] = toggleAudio->onValueChanged.AddListener([this](bool on) { ToggleAudioValueChanged(on); });
  if (toggleVibration)
    handles_[1] = toggleVibration->onValueChanged.AddListener([this](bool on) { ToggleVibrationValueChanged(on); });
  if (btnClose) handles_[2] = btnClose->onClick.AddListener([this] { BtnClickClose(); });
  if (btnPrivacyPolicy) handles_[3] = btnPrivacyPolicy->onClick.AddListener([this] { BtnClickPrivacyPolicy(); });
  if (btnUELA) handles_[4] = btnUELA->onClick.AddListener([this] { BtnClickUELA(); });
  if (btnClear) handles_[5] = btnClear->onClick.AddListener([this] { OnClearData(); });
  if (btnComplaint) handles_[6] = btnComplaint->onClick.AddListener([this] { OnContactUsBtnClick(); });
  if (btnDebug) handles_[7] = btnDebug->onClick.AddListener([this] { OnBtnDebug(); });
}

void SettingsPopupSubView::Uninit() {
  if (toggleAudio) toggleAudio->onValueChanged.RemoveListener(handles_[0]);
  if (toggleVibration) toggleVibration->onValueChanged.RemoveListener(handles_[1]);
  // Must keep the order Init uses, since button i pairs with handle i + 2. For example, btnClear
  // is entry 3 here and has handle 5.
  engine::Button* buttons[] = {btnClose.get(), btnPrivacyPolicy.get(), btnUELA.get(),
                               btnClear.get(), btnComplaint.get(),     btnDebug.get()};
  for (int i = 0; i < 6; ++i)
    if (buttons[i]) buttons[i]->onClick.RemoveListener(handles_[i + 2]);
  // Clearing the handles lets Uninit run twice, as when OnHide is followed by OnDestroy, without
  // passing old handles again.
  for (auto& handle : handles_) handle = {};
}

// The save is updated if there is one; the icon follows the switch either way.
void SettingsPopupSubView::ToggleAudioValueChanged(bool isOn) {
  if (GameDataSerializationManager* save = screens::Save()) save->SetSoundOn(isOn);
  UpdateToggleAudio(isOn);
}

void SettingsPopupSubView::ToggleVibrationValueChanged(bool isOn) {
  if (GameDataSerializationManager* save = screens::Save()) save->SetVibrationOn(isOn);
  UpdateToggleVibration(isOn);
}

void SettingsPopupSubView::UpdateToggleAudio(bool isOn) {
  // The image marks the off state, so it is enabled exactly when sound is off.
  if (imgAudioOff) imgAudioOff->set_enabled(!isOn);
}

void SettingsPopupSubView::UpdateToggleVibration(bool isOn) {
  if (imgVibrationOff) imgVibrationOff->set_enabled(!isOn);
}

void SettingsPopupSubView::UpdateVersion() {
  if (textVersion) textVersion->set_text("版本号：" + engine::Application::version());
}

void SettingsPopupSubView::BtnClickPrivacyPolicy() {
  // The panel is kept as a resource path, so its template is loaded when the button is pressed and
  // not together with the popup.
  if (pnlPPSettingGo) engine::Instantiate(engine::Resources::LoadTemplate(pnlPPSettingGo.path));
}

void SettingsPopupSubView::OnClearData() {
  if (pnlClearUserDataGo) engine::Instantiate(engine::Resources::LoadTemplate(pnlClearUserDataGo.path));
}

void SettingsPopupSubView::BtnClickUELA() {
  const std::string host = PublisherSettings::WebHost();
  // The path alone is not a usable address, so an empty host stops here with a warning.
  if (host.empty()) {
    engine::Log::Warning("SettingsPopupSubView: no web host to open the user agreement on");
    return;
  }
  // The path starts with a slash, so the host is expected to come without one at its end.
  engine::Application::OpenURL(host + kUserAgreementPath);
}

std::string SettingsPopupSubView::MailSubject() {
  return "【" + engine::Application::productName() + "】反馈邮件";
}

// Builds one line per fact, separated by CR LF. The text is raw here; SendMail does the escaping,
// so escaping it here too would encode it twice.
std::string SettingsPopupSubView::MailBody(const std::string& token) {
  return "为了方便客服人员帮您尽快定位问题，请保留以下内容\r\n- ID：" + token + "\r\n- appname：" +
         engine::Application::identifier() + "\r\n- 应用名：" + engine::Application::productName() +
         "\r\n- 手机型号：" + engine::SystemInfo::deviceModel() + "\r\n- 手机系统：" +
         engine::SystemInfo::operatingSystem() + "\r\n- 客户端版本号：v" + engine::Application::version() + "\r\n";
}

void SettingsPopupSubView::OnContactUsBtnClick() {
  // The token goes into the ID line of the body, so support can match the mail to a user.
  const std::string token = ::Velmo::Velmo::Instance().Usage().getToken();
  SendMail(PublisherSettings::SupportMail(), MailSubject(), MailBody(token));
}

std::string SettingsPopupSubView::MyEscapeURL(const std::string& url) { return GameUtil::MyEscapeURL(url); }

// Each part is escaped on its own, and the separators are added unescaped. An "&" in the product
// name becomes %26 and so cannot end the subject early, and each line break in the body becomes
// %0D%0A.
void SettingsPopupSubView::SendMail(const std::string& address, const std::string& subject,
                                    const std::string& content) {
  engine::Application::OpenURL("mailto:" + MyEscapeURL(address) + "?subject=" + MyEscapeURL(subject) +
                               "&body=" + MyEscapeURL(content));
}

void SettingsPopupSubView::OnBtnDebug() {
  if (DebugViewManager* debugMenu = DebugViewManager::Instance()) debugMenu->ChangeState(DebugViewStates::Main);
}

// Sizes the background and moves the version line to match the button: height 944 and y -482 with
// it, 846 and -375 without. Hiding it therefore makes the panel 98 units shorter and lifts the
// text by 107. The values are absolute, so repeated calls do not add up.
void SettingsPopupSubView::ShowDebugButton(bool bShow) {
  if (btnDebug) btnDebug->gameObject().SetActive(bShow);
  if (imgBG)
    if (auto* rect = imgBG->gameObject().GetComponent<engine::RectTransform>()) {
      // Read, changed and written back so that the width stays as the scene set it.
      engine::Vector2 size = rect->sizeDelta();
      size.y = bShow ? kBgHeightWithDebug : kBgHeightWithoutDebug;
      rect->set_sizeDelta(size);
    }
  if (textVersion) {
    engine::Transform& t = textVersion->transform();
    engine::Vector3 p = t.localPosition();
    p.y = bShow ? kVersionYWithDebug : kVersionYWithoutDebug;
    t.set_localPosition(p);
  }
}

}  // namespace Korvane
