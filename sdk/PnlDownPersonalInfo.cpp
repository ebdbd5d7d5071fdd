/*
 * Runs three small privacy components: a panel that composes a support mail, a panel that only
 * closes, and a pair of policy links. The mail panel finds its buttons by path at Start and
 * attaches their handlers. Its download button then gathers subject and body, escapes each part
 * and opens a mailto address, leaving the sending to the mail application.
 */
#include "sdk/PnlDownPersonalInfo.h"

#include <charconv>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "core/kit/TimeUtil.h"
#include "sdk/PublisherSettings.h"
#include "sdk/TLog.h"
#include "sdk/Utility.h"
#include "sdk/Velmo.h"

namespace Korvane {

ENGINE_COMPONENT(PnlDownPersonalInfo);
ENGINE_COMPONENT(PnlClearUserData);
ENGINE_COMPONENT(GDPR);

namespace {

// Returns null after logging when either the object or its Button component is missing; InitEvent
// skips such a button, so the others still work.
engine::Button* ButtonAt(engine::Transform& root, const char* path) {
  engine::Transform* t = root.Find(path);
  engine::Button* b = t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
  if (!b) engine::Log::Error(std::string("PnlDownPersonalInfo: no button at ") + path);
  return b;
}

// Accepts the stored text only if all of it is one integer: "1700000000" gives that number, while
// "17x" stops before the end and gives 0. Missing text and overflow give 0 too.
std::int64_t CreateAccountTime() {
  const std::string text = engine::PlayerPrefs::GetString(PnlDownPersonalInfo::kCreateAccountTimeKey, "");
  std::int64_t stamp = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), stamp);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() ? stamp : 0;
}

}  // namespace

// The order matters: InitEvent attaches handlers to the references that InitObject fills.
void PnlDownPersonalInfo::Start() {
  InitObject();
  InitEvent();
}

void PnlDownPersonalInfo::InitObject() {
  CancelButton = ButtonAt(transform(), "Offset/back/cancelBtn");
  DownloadButton = ButtonAt(transform(), "Offset/back/downloadBtn");
  CloseButton = ButtonAt(transform(), "Offset/back/closeBtn");
}

void PnlDownPersonalInfo::InitEvent() {
  if (auto* b = DownloadButton.get()) b->onClick.AddListener([this] { OnBtnDownloadPersonalInfo(); });
  if (auto* b = CloseButton.get()) b->onClick.AddListener([this] { OnBtnClose(); });
  if (auto* b = CancelButton.get()) b->onClick.AddListener([this] { OnBtnCancel(); });
}

// Closes the panel as OnBtnClose does, but also leaves a log entry.
void PnlDownPersonalInfo::OnBtnCancel() {
  engine::Destroy(&gameObject());
  TLog::Add("path_skelda", "hide_pnl_add_money");
}

void PnlDownPersonalInfo::OnBtnClose() { engine::Destroy(&gameObject()); }

std::string PnlDownPersonalInfo::MailSubject() { return "【" + engine::Application::productName() + "】反馈邮件"; }

// Built afresh at each click. A missing or malformed activation stamp arrives as 0, so the mail
// then carries the date of second 0. The CRLF breaks are still raw here and become %0D%0A in
// SendMail. Month and day are padded to two digits, as in 2024-03-05.
std::string PnlDownPersonalInfo::MailBody() {
  const LocalDateTime activated = TimeUtil::DateTimeFromTimestampS(CreateAccountTime());
  return std::string("为了方便客服人员帮您尽快定位问题，请保留以下内容\r\n- ID：") + Velmo::Velmo::Instance().Usage().getToken() +
         "\r\n- appname：" + engine::Application::identifier() + "\r\n- 应用名：" + engine::Application::productName() +
         "\r\n- 手机型号：" + engine::SystemInfo::deviceModel() + "\r\n- 手机系统：" + engine::SystemInfo::operatingSystem() +
         "\r\n- 客户端版本号：v" + engine::Application::version() + "\r\n- channel_code：" + Velmo::Utility::GetChannelCode() +
         "\r\n- 激活时间：" + engine::Format("{0:D4}-{1:D2}-{2:D2}", activated.year, activated.month, activated.day);
}

void PnlDownPersonalInfo::OnBtnDownloadPersonalInfo() {
  TLog::Add("path_skelda", "free_gold_ad_btn_click");
  SendMail(PublisherSettings::SupportMail(), MailSubject(), MailBody());
}

// Works byte by byte, so one UTF-8 character becomes several escapes: "【" (E3 80 90) gives
// %E3%80%90. The unsigned char matters, since a negative value shifted right would index outside
// hex.
std::string PnlDownPersonalInfo::EscapeURL(const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    const bool kept = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
                      c == '_' || c == '.' || c == '*';
    if (kept) out += static_cast<char>(c);
    else if (c == ' ') out += "%20";  // form escaping writes '+', which mail clients show as is
    else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

void PnlDownPersonalInfo::SendMail(const std::string& address, const std::string& subject, const std::string& content) {
  if (address.empty()) {
    engine::Log::Error("PnlDownPersonalInfo: no support address is set; no mail is composed");
    return;
  }
  // Each part is escaped separately so that a '&' or '?' inside a text (%26, %3F) can't be read as
  // a separator. The '@' of the address becomes %40.
  engine::Application::OpenURL("mailto:" + EscapeURL(address) + "?subject=" + EscapeURL(subject) + "&body=" +
                               EscapeURL(content));
}

void PnlClearUserData::Serialize(engine::Fields& f) { f("btnClose", btnClose); }
// The button comes from the serialized reference, not from a path lookup; without one the panel
// gets no close handler.
void PnlClearUserData::Start() {
  if (auto* b = btnClose.get()) b->onClick.AddListener([this] { OnBtnClose(); });
}
void PnlClearUserData::OnBtnClose() { engine::Destroy(&gameObject()); }

void GDPR::Serialize(engine::Fields& f) {
  f("urlPrivacyPolicy", urlPrivacyPolicy);
  f("urlUserAgreement", urlUserAgreement);
}
void GDPR::OnClickPrivacyPolicy() { engine::Application::OpenURL(urlPrivacyPolicy); }
void GDPR::OnClickEULA() { engine::Application::OpenURL(urlUserAgreement); }

}  // namespace Korvane
