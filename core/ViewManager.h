#pragma once
// The root of the game's views, kept across scene loads: it holds the in-game view manager.
// (Only what the message bridge reaches; the loading screen and level changes come with the
// launch flow.)

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Korvane {

class IngameViewManager;

class ViewManager : public engine::Component {
 public:
  static ViewManager* Instance() { return instance_.get(); }

  engine::Ref<Korvane::IngameViewManager> ingameViewManager;
  Korvane::IngameViewManager* IngameViewManager() const { return ingameViewManager.get(); }

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  inline static engine::Ref<ViewManager> instance_;
};

}  // namespace Korvane
