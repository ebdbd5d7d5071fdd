#pragma once
// What the result screens and the home buttons ask of the rest of the game: the level run, the
// screen machine, the shared toast, the model preview and the advert facade, plus the save and
// rules they read.
// The game's own link forwards to the in-level flow; tests put a stand-in link in its place.
#include <cstdint>
#include <memory>

#include "ads/KorvaneAdManager.h"
#include "engine/core/RuntimeService.h"
#include "screens/IngameViewStates.h"

namespace engine {
class GameObject;
class Object;
class Texture;
}  // namespace engine

namespace Korvane {

class GameConfigManager;
class GameDataSerializationManager;
class KorvaneGameCommercializationManager;

class ScreenContext : public engine::RuntimeService {
 public:
  // The run and the screens around the result screens.
  class Link {
   public:
    virtual ~Link() = default;
    virtual int CurrentLevel() const;
    virtual float TimeElapsedCurrentLevel() const;
    virtual int RemainPlayerCount() const;
    virtual int RemovedBlockCount() const;
    virtual float StarScoreProgression() const;
    virtual int PresetPlayerCount() const;
    virtual int CostPlayerCount() const;
    virtual int DropPlayerCount() const;
    // The loaded level's run (its play logic); null without a level.
    virtual engine::Object* LevelRun() const;
    virtual void SpawnTank();
    virtual void SpawnPlane();
    virtual void GameRevive();
    virtual void Settle2PrepareGame();
    virtual void ChangeState(IngameViewStates state);
    virtual void PopupToast();
    // Puts the model on the preview rig and answers the texture it is drawn into (null: none).
    virtual const engine::Texture* ShowPreview(engine::GameObject* model);
    virtual void HidePreview();
    // The game-facing advert facade.
    virtual bool IsRequestRewardedAdValid() const;
    virtual void RequestRewardedAd(KorvaneAdManager::RewardedAdTag tag, int level,
                                   const KorvaneAdManager::RewardHandler& onReward,
                                   const KorvaneAdManager::RewardedReply& onReply);
    virtual void RequestInterstitialAd(KorvaneAdManager::InterstitialAdTag tag, int level,
                                       const KorvaneAdManager::InterstitialReply& onReply);
  };

  static ScreenContext& Current();
  static Link& Run() { return *Current().link_; }
  void Use(std::unique_ptr<Link> link) { link_ = link ? std::move(link) : std::make_unique<Link>(); }

  static KorvaneGameCommercializationManager* Root();
  static GameDataSerializationManager* Save();
  static GameConfigManager* Config();

  static int ShownLevel() { return Run().CurrentLevel() + 1; }
  static std::int32_t Coins();
  // Through the coin setter (its event first), then the lifetime record is written.
  static void AddCoins(std::int32_t delta);

 private:
  std::unique_ptr<Link> link_ = std::make_unique<Link>();
};

}  // namespace Korvane
