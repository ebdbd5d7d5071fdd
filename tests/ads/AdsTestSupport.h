#pragma once
// Shared setup of the advert tests: the SDK world of the bridge tests, the stand-in SDK with
// short advert countdowns, the shown level, the advert front started, and helpers to watch and
// close the stand-in's advert panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../sdk/SdkTestSupport.h"
#include "ads/AdManager.h"
#include "android/AdvertPanel.h"
#include "engine/core/GameObject.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "play/IngameManager.h"

namespace adstest {

class AdsWorld : public sdktest::SdkWorld {
 public:
  AdsWorld() {
    Switch([](android::AdvertSwitches& s) {
      s.rewardedSeconds = 1.0f;
      s.interstitialSeconds = 0.5f;
    });
    auto* holder = engine::GameObject::Create("IngameManager");
    ingame = holder->AddComponent<Korvane::IngameManager>();
    ingame->CurrentLevel = 4;  // shown level 5: past the interstitial and native level limits
  }

  void StartFront() { AdManager::Instance()->Init(); }

  android::AdvertPanel* Panel() {
    engine::GameObject* o = engine::GameObject::Find(android::AdvertPanel::kObjectName);
    return o ? o->GetComponent<android::AdvertPanel>() : nullptr;
  }
  // Waits for the panel's close button, then presses it.
  void WatchAndClose() {
    ASSERT_TRUE(Settle([&] { return Panel() && Panel()->closable(); }, 300)) << "no closable advert panel";
    engine::GameObject* close = engine::GameObject::Find("Close");
    ASSERT_NE(close, nullptr);
    input.TapOn(*close->GetComponent<engine::RectTransform>());
    ASSERT_TRUE(Settle([&] { return Panel() == nullptr; }));
    SettleFrames(3);
  }
  // Game time in steps of dt, the Java side idle before each frame.
  void Step(double seconds, double dt = 0.1) {
    for (int i = 0; i < static_cast<int>(seconds / dt + 0.5); ++i) {
      engine::JavaThreads::Current().WaitIdle();
      runner.Frame(dt);
    }
  }
  // The funnel records of one advert position, as "show_if/adtype" texts.
  std::vector<std::string> Funnel(const std::string& position) {
    std::vector<std::string> out;
    for (const auto& r : sdktest::RecordsOf("path_skelda"))
      if (r.values.count("event") && r.values.at("event") == position && r.values.count("show_if"))
        out.push_back(r.values.at("show_if") + "/" + r.values.at("adtype"));
    return out;
  }

  Korvane::IngameManager* ingame = nullptr;
  sdktest::FixedClock fixedClock;
  engine::testing::ScriptedInput input{runner};
};

}  // namespace adstest
