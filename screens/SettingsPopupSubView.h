#pragma once
// The home screen's settings popup: sound and vibration switches (saved at once), the
// version line, and buttons for the privacy panel, the user agreement, clearing the data,
// a feedback mail and the debug menu.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/core/ResourceRef.h"

namespace engine {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace Korvane {

class SettingsPopupSubView : public engine::Component {
 public:
  static constexpr const char* kUserAgreementPath = "/skelda/user_agreement.html";
  static constexpr float kBgHeightWithDebug = 944;
  static constexpr float kBgHeightWithoutDebug = 846;
  static constexpr float kVersionYWithDebug = -482;
  static constexpr float kVersionYWithoutDebug = -375;

  engine::Ref<engine::Toggle> toggleAudio;
  engine::Ref<engine::Toggle> toggleVibration;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Image> imgVibrationOff;
  engine::Ref<engine::Image> imgAudioOff;
  engine::Ref<engine::Button> btnPrivacyPolicy;
  engine::Ref<engine::Button> btnUELA;
  engine::Ref<engine::Button> btnClear;
  engine::Ref<engine::Button> btnComplaint;
  engine::Ref<engine::Button> btnDebug;
  engine::Ref<engine::Text> textVersion;
  engine::ResourceRef pnlPPSettingGo;
  engine::ResourceRef pnlClearUserDataGo;
  engine::Ref<engine::Image> imgBG;

  void OnShow();
  void OnHide();
  void BtnClickClose();
  void Init();
  void Uninit();
  void ToggleAudioValueChanged(bool isOn);
  void ToggleVibrationValueChanged(bool isOn);
  void BtnClickPrivacyPolicy();
  void BtnClickUELA();
  void OnClearData();
  void OnContactUsBtnClick();
  void OnBtnDebug();
  void SendMail(const std::string& address, const std::string& subject, const std::string& content);
  void ShowDebugButton(bool bShow);
  // Form-style escaping (UTF-8 bytes as %XX, a blank as "+"), then every "+" as "%20".
  static std::string MyEscapeURL(const std::string& url);
  void UpdateToggleAudio(bool isOn);
  void UpdateToggleVibration(bool isOn);
  void UpdateVersion();
  // The feedback mail's subject and body for a user token.
  static std::string MailSubject();
  static std::string MailBody(const std::string& token);

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::ListenerHandle handles_[8];
};

}  // namespace Korvane
