#pragma once
// The consent dialog of the first launch: links to the two policy pages, a refuse button
// that quits and an agree button that hands control back to its host.
#include <string>
#include "core/kit/MulticastAction.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "sdk/TextLinkClickListener.h"

namespace Korvane {

class UILaunchAgreement : public engine::Component {
 public:
  // The publisher's web host; a build setting.
  static constexpr const char* kWebHost = "https://www.wenfold.example";
  static constexpr const char* kPrivacyPolicyPath = "/skelda/privacy_policy.html";
  static constexpr const char* kUserAgreementPath = "/skelda/user_agreement.html";

  engine::Ref<engine::Button> btnClose;  // refuse
  engine::Ref<engine::Button> btnOK;     // agree
  engine::Ref<TextLinkClickListener> mLinkTextEvent;
  MulticastAction<> mAgreeCallback;

  void OnClickText(const std::string& metaData);
  void OnBtnClose();
  void OnBtnOK();

  // The page the last link click opened (the desktop has no browser to hand it to).
  const std::string& lastOpenedUrl() const { return lastOpenedUrl_; }

  void Serialize(engine::Fields& f) override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OpenURL(const std::string& url);
  engine::ListenerHandle closeHandle_, okHandle_;
  std::string lastOpenedUrl_;
};

}  // namespace Korvane
