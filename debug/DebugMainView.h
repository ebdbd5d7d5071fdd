#pragma once
// The debug menu's main page: the switch board's toggles and sliders, and the ways to the
// level and vehicle pickers. Opening it shows the board's state without changing it.

#include <array>
#include <string>

#include "debug/DebugView.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace Korvane {

class GameDebugManager;

class DebugMainView : public DebugView {
 public:
  engine::Ref<engine::Button> btnLevelSelect;
  engine::Ref<engine::Button> btnCarSelect;

  engine::Ref<engine::Toggle> tgePlayingViewUI;
  engine::Ref<engine::Toggle> tgeFPSCounter;
  engine::Ref<engine::Toggle> tgeEnvironmentRenderer;
  engine::Ref<engine::Toggle> tgeCarRenderer;
  engine::Ref<engine::Toggle> tgeCarTrackRenderer;
  engine::Ref<engine::Toggle> tgeSkyboxRenderer;
  engine::Ref<engine::Toggle> tgeGiantRenderer;
  engine::Ref<engine::Toggle> tgeGamePlayLogic;
  engine::Ref<engine::Toggle> tgeFPS120;
  engine::Ref<engine::Toggle> tgePhysicsSimulation;
  engine::Ref<engine::Toggle> tgeHCControl;

  engine::Ref<engine::Slider> sldControlSensitivity;
  engine::Ref<engine::Text> textControlSensitivity;
  engine::Ref<engine::Slider> sldControlSensitivityHC;
  engine::Ref<engine::Text> textControlSensitivityHC;
  engine::Ref<engine::Slider> sldRenderScale;
  engine::Ref<engine::Text> textRenderScale;

  // A number as the labels write it: the shortest decimal text that reads back the same.
  static std::string NumberText(float v);

  void DoEnter() override;
  void DoExit() override;
  void Serialize(engine::Fields& f) override;

 private:
  struct ToggleRow {
    engine::Ref<engine::Toggle> DebugMainView::*toggle;
    bool GameDebugManager::*shown;  // null: the add-on assembly option
    void (GameDebugManager::*set)(bool);
  };
  static const std::array<ToggleRow, 11> toggleRows_;

  void Init();
  void SetControlsActive(bool active);
  void OnSensitivity(float v);
  void OnSensitivityHC(float v);
  void OnRenderScale(float v);

  engine::ListenerHandle levelHandle_, carHandle_;
  std::array<engine::ListenerHandle, 11> toggleHandles_{};
  engine::ListenerHandle sensitivityHandle_, sensitivityHCHandle_, renderScaleHandle_;
};

}  // namespace Korvane
