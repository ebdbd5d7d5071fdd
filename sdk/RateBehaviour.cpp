/*
 * Runs a star-rating panel and decides from stored counters whether a prompt is still due. OnOpen
 * resets the panel with submit disabled, OnLightStar takes the chosen count and enables it, and
 * OnSubmitButton or OnLaterButton raises its counter and sends a usage record. The submit count,
 * later count and time of the last "later" live in PlayerPrefs, so they outlast the panel and are
 * what Show checks. The callback kept by OnOpen runs in LaterClose.
 */
#include "sdk/RateBehaviour.h"

#include <charconv>

#include "data/LanguageManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Color.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "sdk/GlentSDK.h"
#include "sdk/TimeUtils.h"
#include "sdk/Velmo.h"

namespace Glentary {

namespace {

const engine::Color kSubmitTextColor(140.0f / 255.0f, 58.0f / 255.0f, 4.0f / 255.0f, 1.0f);

std::int64_t StoredStamp() {
  const std::string text = engine::PlayerPrefs::GetString(Consts::RATE_PREFSKEY_TIMESTAMP, "0");
  std::int64_t stamp = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), stamp);
  // The whole text must be a number that fits: "12a" or an overflowing value gives 0, which Show
  // sees as a "later" long ago.
  return ec == std::errc() && end == text.data() + text.size() ? stamp : 0;
}

// Only letters, digits, dots and underscores pass, so an id such as "a.b&c=1" cannot add
// parameters to the store link.
bool IsPackageName(const std::string& id) {
  if (id.empty()) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'))
      return false;
  return true;
}

}  // namespace

int RateBehaviour::SubmitCnt() { return engine::PlayerPrefs::GetInt(Consts::RATE_PREFSKEY_SUBMIT_COUNT, 0); }
int RateBehaviour::LaterCnt() { return engine::PlayerPrefs::GetInt(Consts::RATE_PREFSKEY_LATER_COUNT, 0); }
int RateBehaviour::ShowCount() { return SubmitCnt() + LaterCnt(); }
bool RateBehaviour::IsFirstOpenScoreGuide() { return SubmitCnt() <= 0 && LaterCnt() <= 0; }

void RateBehaviour::Show(const std::function<void()>& closeAction) {
  if (SubmitCnt() >= Consts::RATE_SUBMIT_SHOW_TIMES || LaterCnt() >= Consts::RATE_LATER_SHOW_TIMES) {
    if (closeAction) closeAction();
    return;
  }
  // In whole seconds this means less than the interval has passed; at exactly the interval the
  // prompt is due. A clock set back gives a negative difference, which also counts as too early.
  if (TimeUtils::NowTimeStamp() - StoredStamp() <= Consts::RATE_LATER_SHOW_INTERVAL - 1) {
    if (closeAction) closeAction();
  }
}

void RateBehaviour::OnOpen(std::function<void()> onClose) {
  starCount = 0;
  for (auto& star : stars)
    if (auto* image = star.get()) image->sprite = unSelectSprite;
  if (auto* panel = Panle.get()) panel->SetActive(true);
  if (auto* button = submitButton.get()) button->set_interactable(false);
  BtnStyle(0.7f);
  if (auto* t = toast.get()) t->SetActive(false);
  actionOnClose = std::move(onClose);
  const bool first = SubmitCnt() == 0 && LaterCnt() == 0;
  if (auto* tip = tipText.get()) tip->set_text(LanguageManager::Instance().GetSystemString(first ? "rate_click_star" : "rate_enjoy"));
  if (auto* us = usText.get()) us->gameObject().SetActive(first);
  SendRecord(first ? 1 : 2, nullptr, std::nullopt);
  if (auto* text = submitText.get()) text->set_text(LanguageManager::Instance().GetSystemString("submit"));
}

void RateBehaviour::OnLightStar(int count) {
  starCount = count;
  if (auto* button = submitButton.get()) button->set_interactable(true);
  BtnStyle(1.0f);
  // Star i lights when i + 1 is within the count: 3 lights indices 0 to 2 and resets 3 and 4, so
  // lowering the choice also works.
  for (int i = 0; i < 5; ++i)
    if (auto* image = stars[static_cast<size_t>(i)].get()) image->sprite = count >= i + 1 ? selectSprite : unSelectSprite;
}

void RateBehaviour::BtnStyle(float alpha) {
  if (auto* image = submitImage.get()) image->set_color(engine::Color(1, 1, 1, alpha));
  if (auto* text = submitText.get()) {
    engine::Color c = kSubmitTextColor;
    c.a = alpha;
    text->set_color(c);
  }
}

void RateBehaviour::OnSubmitButton() {
  if (starCount == 0) return;
  // Counted before the record is sent, so ShowCount includes this submit: after one "later", a
  // first submit reports 2.
  engine::PlayerPrefs::SetInt(Consts::RATE_PREFSKEY_SUBMIT_COUNT, SubmitCnt() + 1);
  SendRecord(ShowCount(), "submit", starCount);
  // Five stars open the store page and return; one to four get the thank-you toast and, two
  // seconds later, the close callback.
  if (starCount == 5) {
    engine::Application::OpenURL("market://details?id=" + engine::Application::identifier());
    return;
  }
  if (auto* panel = Panle.get()) panel->SetActive(false);
  GlentSDK::ShowToastText(LanguageManager::Instance().GetSystemString("rate_thx_feedback"), 3.0f);
  StartRoutine(LaterCloseAfter(2.0f));
}

engine::Routine RateBehaviour::LaterCloseAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  LaterClose();
}

void RateBehaviour::OnLaterButton() {
  // Kept as decimal text, the form StoredStamp parses; Show measures its wait from this moment.
  engine::PlayerPrefs::SetString(Consts::RATE_PREFSKEY_TIMESTAMP, std::to_string(TimeUtils::NowTimeStamp()));
  engine::PlayerPrefs::SetInt(Consts::RATE_PREFSKEY_LATER_COUNT, LaterCnt() + 1);
  SendRecord(ShowCount(), "later", starCount);
}

void RateBehaviour::LaterClose() {
  if (actionOnClose) actionOnClose();
}

void RateBehaviour::JumpToReview(const std::string& args) {
  if (!IsPackageName(args)) {
    engine::Log::Error("RateBehaviour.JumpToReview: not an application id; no store page opened");
    return;
  }
  engine::Application::OpenURL("market://details?id=" + args);
}

void RateBehaviour::AutoScale(float scale) {
  auto* rt = GetComponent<engine::RectTransform>();
  // A negative scale asks for a fit to 70% of the screen width: screen 1080 and panel 1512 give
  // 756 / 1512 = 0.5. Without a RectTransform or a width the scale is 1.
  if (scale < 0) {
    const float width = rt ? rt->rect().width : 0;
    scale = width > 0 ? 0.7f * static_cast<float>(engine::Screen::width()) / width : 1.0f;
  }
  const engine::Vector3 old = transform().localScale();
  transform().set_localScale({scale, scale, old.z});
}

// Like every usage record, it waits for the player's consent.
void RateBehaviour::SendRecord(int value, const char* action, std::optional<int> star) {
  if (engine::PlayerPrefs::GetInt("privacy_policy", 0) != 1) return;
  Velmo::TextDictionary record{{"record", std::to_string(value)}};
  if (action) record["action"] = action;
  if (star) record["star"] = std::to_string(*star);
  Velmo::Velmo::Instance().Usage().record("rate_show", record);
}

}  // namespace Glentary
