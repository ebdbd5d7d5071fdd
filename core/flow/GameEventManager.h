#pragma once
// Keeps the input and focus layers in force, suspends the title overlay while a menu or message
// layer is up, and shows or hides that overlay around level loads.

#include <cstdint>

#include "core/flow/GameManager.h"
#include "core/kit/PersistentBehaviour.h"

namespace Korvane {

class GameEventManager : public PersistentBehaviour<GameEventManager>, public GameManager::IDependency {
 public:
  enum Layer : std::int32_t {
    None = 0,
    Focus = 1,
    User = 2,
    Title = 4,
    Game = 8,
    Menu = 16,
    Message = 32,
    System = 64,
  };

  Layer activeLayers = None;

  static Layer Layers();
  static bool IsTitleMenu();
  static bool IsLayerEnabled(Layer mask, Layer layer) { return (mask & layer) != 0; }
  // A higher layer than `layer` is in force.
  static bool IsLayerPassive(Layer mask, Layer layer) {
    return static_cast<std::int64_t>(mask) >= 2 * static_cast<std::int64_t>(layer);
  }

  void EnableLayer(Layer layer);
  void DisableLayer(Layer layer);
  void MenuOpened();
  void MenuClosed();
  void MessageActivated();
  void MessageDeactivated();
  void UISystemEnabled() { EnableLayer(System); }
  void UISystemDisabled() { DisableLayer(System); }
  void TitleVisible() { EnableLayer(Title); }
  void TitleHidden() { DisableLayer(Title); }
  void ApplicationPaused(bool paused);
  void OnLoadStarted(GameManager::Load load, GameManager::CharacterType characterType);
  void OnLoadFinished(GameManager::Load load, GameManager::CharacterType characterType);
  void LayersUpdated() { LayersUpdatedSuspension(); }
  void LayersUpdatedSuspension();
  bool IsReady() override { return true; }

  void Start() override;

 protected:
  void Initialize() override;
  void Shutdown() override;

 private:
  void Add(Layer layer) { activeLayers = static_cast<Layer>(activeLayers | layer); }
  void Remove(Layer layer) { activeLayers = static_cast<Layer>(activeLayers & ~layer); }

  int visibleHandle_ = 0;
  int hiddenHandle_ = 0;
  int loadStartedHandle_ = 0;
  int loadFinishedHandle_ = 0;
  int pauseHandle_ = 0;
};

}  // namespace Korvane
