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
  // Pages on the publisher's web host (PublisherSettings).
  static constexpr const char* kPrivacyPolicyPath = "/skelda/privacy_policy.html";
  static constexpr const char* kUserAgreementPath = "/skelda/user_agreement.html";

  engine::Ref<engine::Button> btnClose;  // refuse
  engine::Ref<engine::Button> btnOK;     // agree
  engine::Ref<TextLinkClickListener> mLinkTextEvent;
  MulticastAction<> mAgreeCallback;

  void OnClickText(const std::string& metaData);
  void OnBtnClose();
  void OnBtnOK();


  void Serialize(engine::Fields& f) override;
  void Start() override;
  void OnDestroy() override;

 private:
  static void OpenPage(const char* path);
  engine::ListenerHandle closeHandle_, okHandle_;
};

}  // namespace Korvane
