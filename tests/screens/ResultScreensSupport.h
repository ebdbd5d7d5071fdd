#pragma once
// Shared setup of the result-screen and home-button tests: the SDK world (records, consent),
// the game-services root on the game's tables, a stand-in level run that notes what the
// screens ask of it, and the rewarded stand-in's switches.
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/ScreenContext.h"
#include "sdk/SdkTestSupport.h"

namespace screenstest {

// How the fake facade ends a rewarded request.
enum class Ending {
  Rewarded,        // reward, then close
  ClosedEarly,     // close without a reward
  Failed,          // failure reply at once, inside the request
  ReplyThenReward  // close first, reward after (the order the screens must survive too)
};

struct FakeRun : Korvane::ScreenContext::Link {
  using Ads = Korvane::KorvaneAdManager;
  Ending ending = Ending::Rewarded;
  float waitSeconds = 0.5f;  // real time; 0: the answer comes inside the request call
  bool valid = true;
  int copies = 1;  // each callback delivered this often (a repeating SDK)
  int requests = 0, interstitials = 0;
  Ads::InterstitialAd_Result interstitialResult = Ads::InterstitialAd_Result::InterstitialAd_Refuse;

  int level = 0;
  int remain = 0, removed = 0;
  float starProgress = 0;
  int preset = 3, cost = 1, drop = 0;
  float elapsed = 12.7f;
  int tanks = 0, planes = 0, revives = 0, settles = 0, toasts = 0, previews = 0, previewHides = 0;
  std::vector<Korvane::IngameViewStates> states;
  engine::GameObject* run = nullptr;  // the loaded level's run

  int CurrentLevel() const override { return level; }
  float TimeElapsedCurrentLevel() const override { return elapsed; }
  int RemainPlayerCount() const override { return remain; }
  int RemovedBlockCount() const override { return removed; }
  float StarScoreProgression() const override { return starProgress; }
  int PresetPlayerCount() const override { return preset; }
  int CostPlayerCount() const override { return cost; }
  int DropPlayerCount() const override { return drop; }
  engine::Object* LevelRun() const override { return run; }
  void SpawnTank() override { ++tanks; }
  void SpawnPlane() override { ++planes; }
  void GameRevive() override { ++revives; }
  void Settle2PrepareGame() override { ++settles; }
  void ChangeState(Korvane::IngameViewStates s) override { states.push_back(s); }
  void PopupToast() override { ++toasts; }
  const engine::Texture* ShowPreview(engine::GameObject*) override {
    ++previews;
    return nullptr;
  }
  void HidePreview() override { ++previewHides; }

  bool IsRequestRewardedAdValid() const override { return valid; }
  void RequestRewardedAd(Ads::RewardedAdTag tag, int, const Ads::RewardHandler& onReward,
                         const Ads::RewardedReply& onReply) override {
    ++requests;
    const int n = copies;
    auto reward = [=] {
      for (int i = 0; i < n && onReward; ++i) onReward(tag);
    };
    auto reply = [=](Ads::RewardedAd_Result r) {
      for (int i = 0; i < n && onReply; ++i) onReply(tag, r);
    };
    if (ending == Ending::Failed) {
      reply(Ads::RewardedAd_Result::RewardedAd_Fail);
      return;
    }
    const Ending e = ending;
    auto answer = [=] {
      if (e == Ending::Rewarded) reward();
      reply(Ads::RewardedAd_Result::RewardedAd_Close);
      if (e == Ending::ReplyThenReward) reward();
    };
    if (waitSeconds <= 0) answer();
    else engine::tween::Delay(waitSeconds).SetRealTime().OnComplete(answer);
  }
  void RequestInterstitialAd(Ads::InterstitialAdTag tag, int, const Ads::InterstitialReply& onReply) override {
    ++interstitials;
    for (int i = 0; i < copies && onReply; ++i) onReply(tag, interstitialResult);
  }
};

class ScreensWorld : public sdktest::SdkWorld {
 public:
  ScreensWorld() {
    NetworkOn(false);  // the victory screen's key action goes nowhere
    auto owned = std::make_unique<FakeRun>();
    fake = owned.get();
    Korvane::ScreenContext::Current().Use(std::move(owned));
    fake->run = engine::GameObject::Create("LevelRun");
    root = engine::GameObject::Create("Services")->AddComponent<Korvane::KorvaneGameCommercializationManager>();
    root->SetCurrentLevelQuery([this] { return fake->level; });
    runner.RunUntil([this] { return root->IsInitFinished(); }, 5);
    save().InitLevelData();  // as a level load leaves it
  }

  FakeRun& standIn() { return *fake; }
  Korvane::GameDataSerializationManager& save() { return *root->GameDataSerializationMgr; }
  Korvane::GameConfigManager& config() { return *root->GameConfigMgr; }
  int coins() { return save().NumEarnedCoins(); }
  void SetCoins(int c) { save().LifetimeDataCollector.SavedNumEarnedCoins = c; }

  // A child object with a component, under `parent` (or at the top).
  template <class T>
  T* Make(const std::string& name, engine::GameObject* parent = nullptr) {
    return Object(name, parent)->AddComponent<T>();
  }
  engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = engine::GameObject::Create(name);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    return o;
  }

  // A player's press: only a shown, interactable button takes it.
  static bool Press(engine::Button* button) {
    if (!button || !button->gameObject().activeInHierarchy() || !button->CanAct()) return false;
    button->onClick.Invoke();
    return true;
  }
  static bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
  static bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

  // Records of a free-form path with one event.
  static std::vector<android::UsageRecord> Events(const std::string& path, const std::string& event) {
    std::vector<android::UsageRecord> out;
    for (auto& r : sdktest::RecordsOf(path))
      if (r.values.count("event") && r.values.at("event") == event) out.push_back(r);
    return out;
  }

  FakeRun* fake = nullptr;
  Korvane::KorvaneGameCommercializationManager* root = nullptr;
};

}  // namespace screenstest
