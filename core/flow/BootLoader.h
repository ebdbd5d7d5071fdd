#pragma once
// The boot scene's component: loads "Hub", then the master scene whose persistent managers
// take over, and times the boot.

#include <memory>
#include <optional>
#include <string>

#include "core/kit/MulticastAction.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Korvane {

class BootLoader : public engine::Component {
 public:
  inline static const std::string HubSceneName = "Hub";
  inline static engine::Ref<BootLoader> instance;
  // Called once when the boot component goes, then emptied.
  static MulticastAction<>& loaded() { return *loaded_; }

  std::string masterSceneName;
  std::optional<engine::AsyncOperation> loadLevelAsync;

  void StartLoadLevel();
  void FinishLoadLevel();
  engine::Routine LevelLoadBlock();

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Boot();

  inline static std::unique_ptr<MulticastAction<>> loaded_ = std::make_unique<MulticastAction<>>();
};

}  // namespace Korvane
