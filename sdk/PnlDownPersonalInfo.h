#pragma once
// The personal-information request inside the privacy panel: composes a mail to the
// publisher's support with what support needs to find the player.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Korvane {

class PnlDownPersonalInfo : public engine::Component {
 public:
  // When the player agreed to the policy (Unix seconds as text), written at the agreement.
  static constexpr const char* kCreateAccountTimeKey = "CreateAccountTimeKey";
  engine::Ref<engine::Button> CloseButton, CancelButton, DownloadButton;

  void InitObject();
  void InitEvent();
  void OnBtnCancel();
  void OnBtnClose();
  void OnBtnDownloadPersonalInfo();
  // Opens "mailto:address?subject=...&body=..." with each text escaped for a URL.
  static void SendMail(const std::string& address, const std::string& subject, const std::string& content);
  // UTF-8 bytes as %XX (letters, digits and "-_.*" kept), a blank as %20.
  static std::string EscapeURL(const std::string& text);
  static std::string MailSubject();
  static std::string MailBody();

  void Start() override;
};

// The clear-data panel: shows its content and closes; it deletes nothing.
class PnlClearUserData : public engine::Component {
 public:
  engine::Ref<engine::Button> btnClose;
  void OnBtnClose();
  void Serialize(engine::Fields& f) override;
  void Start() override;
};

// Two buttons that open the policy addresses set on it in the scene.
class GDPR : public engine::Component {
 public:
  std::string urlPrivacyPolicy, urlUserAgreement;
  void OnClickPrivacyPolicy();
  void OnClickEULA();
  void Serialize(engine::Fields& f) override;
};

}  // namespace Korvane
