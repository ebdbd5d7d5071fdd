#pragma once
// The debug menu's level picker: one button per level scene of the level table; a press
// jumps to that level and the page stays open over the loading level.

#include <vector>

#include "debug/DebugView.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Korvane {

class DebugLevelSelectView : public DebugView {
 public:
  engine::Ref<engine::Button> btnBack;
  engine::Ref<engine::Button> btnLevelTemplate;  // hidden; the level buttons are its copies
  std::vector<engine::Ref<engine::Button>> btnLevelInstances;

  void DoEnter() override;
  void DoExit() override;
  void Serialize(engine::Fields& f) override;

 private:
  void Init();
  void OnEnterLevel(int levelIndex);
  void SetLevelButtonsActive(bool active);

  engine::ListenerHandle backHandle_;
};

}  // namespace Korvane
