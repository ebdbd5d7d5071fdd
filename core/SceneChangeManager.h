#pragma once
// Carries out a change of level scene; the message bridge reports the load and unload
// results into it. (This holds what the bridge writes; the change routines come with the
// launch flow.)

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Korvane {

class SceneChangeManager : public engine::Component {
 public:
  static SceneChangeManager* Instance() { return instance_.get(); }

  bool loadIngameFinished = false;
  bool unLoadIngameFinished = false;
  float loadIngameProgress = 0;

  void OnLoadIngameFinished() { loadIngameFinished = true; }
  void OnUnLoadIngameFinished() { unLoadIngameFinished = true; }
  void OnLoadIngameProgress(float progress) { loadIngameProgress = progress; }

  void Awake() override;
  void OnDestroy() override;

 private:
  inline static engine::Ref<SceneChangeManager> instance_;
};

}  // namespace Korvane
