/*
 * Builds a full-window advert from UI objects, counts it down, and lets it be closed once the
 * countdown has ended. Open wires the two buttons to Click and Close, and Update lowers the
 * remaining time until FinishCountdown grants a reward, if the kind has one, and shows the close
 * button. Reports to the listeners go through Tell, which hands them to the SDK on the UI thread.
 * countdownDone_ must be set before Close does anything, and closed_ then ends further reports
 * from taps.
 */
#include "android/AdvertPanel.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/java/JavaInstance.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace android {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Equal anchors make size the rect's own size. Anchors from {0, 0} to {1, 1} make it an addition
// to the parent's size, which is why the backdrop passes zero.
RectTransform* Place(GameObject* object, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
  auto* rt = object->GetComponent<RectTransform>();
  rt->set_anchorMin(anchorMin);
  rt->set_anchorMax(anchorMax);
  rt->set_anchoredPosition(position);
  rt->set_sizeDelta(size);
  return rt;
}

engine::Text* Label(engine::Transform& parent, const char* name, std::string text, int size, Vector2 position,
                    Vector2 box, Color color) {
  GameObject* object = engine::CreateUIObject(name, &parent);
  Place(object, {0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
  auto* label = object->AddComponent<engine::Text>();
  label->set_text(std::move(text));
  label->set_fontSize(size);
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->set_color(color);
  // Text takes no touches, so a tap on a label lands on the button image beneath it.
  label->raycastTarget = false;
  return label;
}

const char* Title(AdvertKind kind) {
  switch (kind) {
    case AdvertKind::Rewarded: return "Rewarded advert";
    case AdvertKind::NativePopup: return "Sponsored";
    case AdvertKind::Splash: return "Advert";
    default: return "Advert";
  }
}

}  // namespace

AdvertPanel* AdvertPanel::Open(std::shared_ptr<AdvertSdk> sdk, AdvertKind kind, int slot,
                               AdvertSdk::ShowCallbacks callbacks) {
  // Copied before sdk is moved into the panel below. The countdown length is therefore fixed at
  // opening, while autoClose is read afresh when the countdown ends.
  const AdvertSwitches switches = sdk->switches();
  GameObject* root = engine::CreateUIObject(kObjectName);
  // A scene change must not remove the panel, or the listener would get no close report.
  engine::DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->set_sortingOrder(kSortingOrder);
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->set_referenceResolution({1080, 1920});

  // The backdrop takes every touch, so the game under the advert gets none.
  GameObject* backdrop = engine::CreateUIObject("Backdrop", &root->transform());
  Place(backdrop, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  backdrop->AddComponent<engine::Image>()->set_color(Color(0.08f, 0.09f, 0.12f, 1.0f));

  auto* panel = root->AddComponent<AdvertPanel>();
  panel->sdk_ = std::move(sdk);
  panel->kind_ = kind;
  panel->slot_ = slot;
  panel->callbacks_ = std::move(callbacks);
  // Native popups and splashes use the interstitial length too; only a rewarded advert has its
  // own.
  panel->remaining_ = kind == AdvertKind::Rewarded ? switches.rewardedSeconds : switches.interstitialSeconds;

  // The advert itself: a tap on it is a click.
  GameObject* body = engine::CreateUIObject("Creative", &root->transform());
  Place(body, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {900, 1100});
  body->AddComponent<engine::Image>()->set_color(Color(0.93f, 0.55f, 0.16f, 1.0f));
  body->AddComponent<engine::Button>()->onClick.AddListener([panel] { panel->Click(); });
  Label(body->transform(), "Title", Title(kind), 72, {0, 380}, {860, 120}, Color::white());
  Label(body->transform(), "Slot", "unit " + std::to_string(slot), 40, {0, 280}, {860, 60},
        Color(1, 1, 1, 0.8f));
  Label(body->transform(), "Pitch", "Tap to learn more", 48, {0, -380}, {860, 80}, Color::white());
  panel->countdown_ =
      Label(root->transform(), "Countdown", "", 44, {0, -700}, {900, 80}, Color(1, 1, 1, 0.9f));

  GameObject* close = engine::CreateUIObject("Close", &root->transform());
  Place(close, {1, 1}, {1, 1}, {-110, -110}, {160, 100});
  close->AddComponent<engine::Image>()->set_color(Color(0.2f, 0.2f, 0.22f, 0.95f));
  auto* closeButton = close->AddComponent<engine::Button>();
  closeButton->onClick.AddListener([panel] { panel->Close(); });
  Label(close->transform(), "Label", "Close", 40, {0, 0}, {160, 100}, Color::white());
  // Stays hidden until FinishCountdown activates it.
  close->SetActive(false);
  panel->closeButton_ = closeButton;

  panel->sdk_->set_panelShown(true);
  return panel;
}

// The task holds its own copies of the SDK pointer, proxy, method name and arguments and does not
// touch the panel, because Close destroys the panel right after posting its last report. A null
// proxy means nobody listens for that event, so nothing is posted.
void AdvertPanel::Tell(const engine::JavaRef& proxy, const char* method, engine::JavaArgs args) {
  if (!proxy) return;
  auto sdk = sdk_;
  sdk->OnUiThread([sdk, proxy, method = std::string(method), args = std::move(args)] {
    sdk->Answer(proxy, method, args);
  });
}

// The proxy that hears about the showing depends on the kind: a native popup reports shown, click
// and close all through the click proxy, and a splash uses the close proxy for both of its events.
void AdvertPanel::Start() {
  switch (kind_) {
    case AdvertKind::Rewarded:
    case AdvertKind::Interstitial: Tell(callbacks_.fetch, "onSuccess", {engine::JavaValue{}}); break;
    case AdvertKind::NativePopup: Tell(callbacks_.click, "onShown"); break;
    case AdvertKind::Splash: Tell(callbacks_.close, "onShowSuccess"); break;
  }
}

void AdvertPanel::Update() {
  if (countdownDone_) return;
  // Real time: the game may stop its own clock while an advert plays.
  remaining_ -= engine::Time::unscaledDeltaTime();
  // A configured length of zero or less ends here on the first update.
  if (remaining_ <= 0) {
    FinishCountdown();
    return;
  }
  // Rounded up so the text does not reach 0 while time is left: 2.6 s remaining shows 3, and 0.2 s
  // shows 1.
  const int seconds = static_cast<int>(std::ceil(remaining_));
  if (auto* text = countdown_.get())
    text->set_text(kind_ == AdvertKind::Rewarded ? "Reward in " + std::to_string(seconds) + " s"
                                                 : "Close in " + std::to_string(seconds) + " s");
}

void AdvertPanel::FinishCountdown() {
  // Set first, because Update stops on it, which keeps the reward to one grant, and because the
  // automatic Close below would otherwise return without effect.
  countdownDone_ = true;
  remaining_ = 0;
  if (kind_ == AdvertKind::Rewarded)
    Tell(callbacks_.reward, "onRewarded",
         {engine::JavaValue{AdvertSdk::kRewardAmount}, engine::JavaValue{std::string(AdvertSdk::kRewardCurrency)}});
  if (auto* text = countdown_.get()) text->set_text(kind_ == AdvertKind::Rewarded ? "Reward granted" : "");
  if (auto* button = closeButton_.get()) button->gameObject().SetActive(true);
  if (sdk_->switches().autoClose) Close();
}

// Taps count during the countdown as well, and each one is reported until the panel closes. A
// splash has no click report.
void AdvertPanel::Click() {
  if (closed_) return;
  switch (kind_) {
    case AdvertKind::Rewarded:
    case AdvertKind::Interstitial: Tell(callbacks_.click, "onMaterialClick"); break;
    case AdvertKind::NativePopup: Tell(callbacks_.click, "onClick"); break;
    case AdvertKind::Splash: break;
  }
}

void AdvertPanel::Close() {
  if (closed_ || !countdownDone_) return;
  // Marked before reporting, so a second call posts nothing.
  closed_ = true;
  switch (kind_) {
    case AdvertKind::Rewarded:
    case AdvertKind::Interstitial: Tell(callbacks_.close, "onMaterialClose"); break;
    case AdvertKind::NativePopup: Tell(callbacks_.click, "onClose"); break;
    case AdvertKind::Splash: Tell(callbacks_.close, "onClose"); break;
  }
  engine::Destroy(&gameObject());
}

// Clears the shown flag however the panel goes away; the close report itself comes only from
// Close.
void AdvertPanel::OnDestroy() {
  if (sdk_) sdk_->set_panelShown(false);
}

}  // namespace android
