#pragma once
// How the stand-in SDK shows a full-screen advert on the desktop: a panel over the whole
// window with a countdown and a close button. A rewarded advert grants its reward when the
// countdown ends; the close button appears then. The panel reports to the advert's Java
// listeners on the Android UI thread, as the SDK would.
#include <memory>
#include "android/AdvertSdk.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace android {

class AdvertPanel : public engine::Component {
 public:
  static constexpr int kSortingOrder = 30000;  // above every game canvas
  static constexpr const char* kObjectName = "StandInAdvert";

  // Makes the panel (main thread).
  static AdvertPanel* Open(std::shared_ptr<AdvertSdk> sdk, AdvertKind kind, int slot,
                           AdvertSdk::ShowCallbacks callbacks);

  AdvertKind kind() const { return kind_; }
  int slot() const { return slot_; }
  float remainingSeconds() const { return remaining_; }
  bool closable() const { return countdownDone_; }
  // A tap on the advert itself, and on its close button.
  void Click();
  void Close();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void FinishCountdown();
  void Tell(const engine::JavaRef& proxy, const char* method, engine::JavaArgs args = {});

  std::shared_ptr<AdvertSdk> sdk_;
  AdvertKind kind_ = AdvertKind::Interstitial;
  int slot_ = 0;
  AdvertSdk::ShowCallbacks callbacks_;
  float remaining_ = 0;
  bool countdownDone_ = false;
  bool closed_ = false;
  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::Button> closeButton_;
};

}  // namespace android
