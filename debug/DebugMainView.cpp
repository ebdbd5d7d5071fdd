/*
 * Shows the switch board's state on toggles and sliders and sends changes back to it. Each entry
 * runs DoEnter, which activates the controls, then Init, which first fills them from the board and
 * then adds the listeners; DoExit removes those listeners and hides everything again. The toggles
 * are handled through one table of member pointers, the sliders one by one. Handlers look the
 * board up again at each event instead of keeping the pointer Init used, and the two picker
 * buttons leave the page through the menu host.
 */
#include "debug/DebugMainView.h"

#include <charconv>

#include "debug/DebugGameLink.h"
#include "debug/DebugViewManager.h"
#include "debug/GameDebugManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Korvane {

ENGINE_COMPONENT(DebugMainView);

// Ties each toggle to the board flag it shows and the setter it calls, so showing, wiring,
// unwiring and hiding are one loop each. The last row has no bool to point at; its null makes Init
// compare Option_Div_Prop_Assemble with 1. A new toggle needs a row here, a line in Serialize, and
// a larger count both here and in toggleHandles_, whose entries pair with the rows by index.
const std::array<DebugMainView::ToggleRow, 11> DebugMainView::toggleRows_ = {{
    {&DebugMainView::tgePlayingViewUI, &GameDebugManager::EnableGameUI, &GameDebugManager::SetGameUI},
    {&DebugMainView::tgeFPSCounter, &GameDebugManager::EnableFPSCounter, &GameDebugManager::SetFPSCounter},
    {&DebugMainView::tgeEnvironmentRenderer, &GameDebugManager::EnableEnvironmentRenderer,
     &GameDebugManager::SetEnvironmentRenderer},
    {&DebugMainView::tgeCarRenderer, &GameDebugManager::EnableCarRenderer, &GameDebugManager::SetCarRenderer},
    {&DebugMainView::tgeCarTrackRenderer, &GameDebugManager::EnableCarTrackRenderer,
     &GameDebugManager::SetCarTrackRenderer},
    {&DebugMainView::tgeSkyboxRenderer, &GameDebugManager::EnableSkyboxRenderer,
     &GameDebugManager::SetSkyboxRenderer},
    {&DebugMainView::tgeGiantRenderer, &GameDebugManager::EnableGiantRenderer, &GameDebugManager::SetGiantRenderer},
    {&DebugMainView::tgeGamePlayLogic, &GameDebugManager::EnableGamePlayLogic, &GameDebugManager::SetGamePlayLogic},
    {&DebugMainView::tgeFPS120, &GameDebugManager::EnableFPS120, &GameDebugManager::SetFPS120},
    {&DebugMainView::tgePhysicsSimulation, &GameDebugManager::EnablePhysicsSimulation,
     &GameDebugManager::SetPhysicsSimulation},
    {&DebugMainView::tgeHCControl, nullptr, &GameDebugManager::SetDiv_Prop_AssembleOption},
}};

void DebugMainView::Serialize(engine::Fields& f) {
  f("btnLevelSelect", btnLevelSelect);
  f("btnCarSelect", btnCarSelect);
  f("tgePlayingViewUI", tgePlayingViewUI);
  f("tgeFPSCounter", tgeFPSCounter);
  f("tgeEnvironmentRenderer", tgeEnvironmentRenderer);
  f("tgeCarRenderer", tgeCarRenderer);
  f("tgeCarTrackRenderer", tgeCarTrackRenderer);
  f("tgeSkyboxRenderer", tgeSkyboxRenderer);
  f("tgeGiantRenderer", tgeGiantRenderer);
  f("tgeGamePlayLogic", tgeGamePlayLogic);
  f("tgeFPS120", tgeFPS120);
  f("tgePhysicsSimulation", tgePhysicsSimulation);
  f("tgeHCControl", tgeHCControl);
  f("sldControlSensitivity", sldControlSensitivity);
  f("textControlSensitivity", textControlSensitivity);
  f("sldControlSensitivityHC", sldControlSensitivityHC);
  f("textControlSensitivityHC", textControlSensitivityHC);
  f("sldRenderScale", sldRenderScale);
  f("textRenderScale", textRenderScale);
}

// to_chars ignores the locale and writes no needless digits: 0.5f gives 0.5 and 1.0f gives 1. It
// adds no terminating zero, so the string is cut at the returned end; an error gives an empty
// text.
std::string DebugMainView::NumberText(float v) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

namespace {
// Takes null, so a control that is not set is skipped without a check at every call.
void SetActive(engine::Component* c, bool active) {
  if (c) c->gameObject().SetActive(active);
}
void SetLabel(engine::Text* label, const std::string& text) {
  if (label) label->set_text(text);
}
}  // namespace

// Covers the controls the page offers; the render-scale pair is left out and hidden separately by
// DoEnter and DoExit.
void DebugMainView::SetControlsActive(bool active) {
  SetActive(btnLevelSelect.get(), active);
  SetActive(btnCarSelect.get(), active);
  for (const ToggleRow& row : toggleRows_) SetActive((this->*row.toggle).get(), active);
  SetActive(sldControlSensitivity.get(), active);
  SetActive(textControlSensitivity.get(), active);
  SetActive(sldControlSensitivityHC.get(), active);
  SetActive(textControlSensitivityHC.get(), active);
}

void DebugMainView::DoEnter() {
  gameObject().SetActive(true);
  SetControlsActive(true);
  // The render-scale slider is never offered.
  SetActive(sldRenderScale.get(), false);
  SetActive(textRenderScale.get(), false);
  Init();
}

void DebugMainView::Init() {
  GameDebugManager* board = DebugGameLink::Board();
  // Without a board the page still opens, but nothing is filled or wired, the picker buttons
  // included.
  if (!board) return;
  // The controls show the board first; the handlers come after, so opening changes nothing.
  for (const ToggleRow& row : toggleRows_)
    if (engine::Toggle* t = (this->*row.toggle).get())
      t->SetIsOnWithoutNotify(row.shown ? board->*row.shown : board->Option_Div_Prop_Assemble == 1);
  if (engine::Slider* s = sldControlSensitivity.get()) {
    s->SetValueWithoutNotify(board->GetTouchControlSensitivity());
    // The number is read back from the slider, so the label agrees with what the slider holds
    // after taking the board's value.
    SetLabel(textControlSensitivity.get(), "Control Sensitivity:" + NumberText(s->value()));
  }
  if (engine::Slider* s = sldControlSensitivityHC.get()) {
    s->SetValueWithoutNotify(board->GetTouchControlSensitivityHC());
    SetLabel(textControlSensitivityHC.get(), "Control Sensitivity(HC):" + NumberText(s->value()));
  }
  if (engine::Slider* s = sldRenderScale.get()) {
    // The slider works on a ratio from 0 to 1 while the label shows the scale itself, so the scale
    // is converted for the one and printed as it is for the other.
    s->SetValueWithoutNotify(board->GetRenderScaleRatio(board->GetRenderScale()));
    SetLabel(textRenderScale.get(), "Render Scale:" + NumberText(board->GetRenderScale()));
  }

  // Captures nothing but this and is copied into both listeners below, so it stays usable after
  // Init has returned.
  auto openPicker = [this](DebugViewStates state) {
    SetActive(btnLevelSelect.get(), false);
    SetActive(btnCarSelect.get(), false);
    if (DebugViewManager* host = DebugViewManager::Instance()) host->ChangeState(state);
  };
  if (engine::Button* b = btnLevelSelect.get())
    levelHandle_ = b->onClick.AddListener([openPicker] { openPicker(DebugViewStates::LevelSelect); });
  if (engine::Button* b = btnCarSelect.get())
    carHandle_ = b->onClick.AddListener([openPicker] { openPicker(DebugViewStates::CarSelect); });
  for (size_t i = 0; i < toggleRows_.size(); ++i)
    if (engine::Toggle* t = (this->*toggleRows_[i].toggle).get()) {
      // Copied out of the row so the listener holds just the setter; if there is no board when the
      // toggle changes, nothing is called.
      auto set = toggleRows_[i].set;
      toggleHandles_[i] = t->onValueChanged.AddListener([set](bool on) {
        if (GameDebugManager* b = DebugGameLink::Board()) (b->*set)(on);
      });
    }
  if (engine::Slider* s = sldControlSensitivity.get())
    sensitivityHandle_ = s->onValueChanged.AddListener([this](float v) { OnSensitivity(v); });
  if (engine::Slider* s = sldControlSensitivityHC.get())
    sensitivityHCHandle_ = s->onValueChanged.AddListener([this](float v) { OnSensitivityHC(v); });
  if (engine::Slider* s = sldRenderScale.get())
    renderScaleHandle_ = s->onValueChanged.AddListener([this](float v) { OnRenderScale(v); });
}

// The label prints the slider's own value, while the board hands on a rounded ratio; the next
// entry shows the value computed from that ratio.
void DebugMainView::OnSensitivity(float v) {
  if (GameDebugManager* board = DebugGameLink::Board()) board->SetTouchControlSensitivity(v);
  SetLabel(textControlSensitivity.get(), "Control Sensitivity:" + NumberText(v));
}

void DebugMainView::OnSensitivityHC(float v) {
  if (GameDebugManager* board = DebugGameLink::Board()) board->SetTouchControlSensitivityHC(v);
  SetLabel(textControlSensitivityHC.get(), "Control Sensitivity(HC):" + NumberText(v));
}

// Here the label comes from the board, since the slider's ratio and the resulting scale are
// different numbers. Without a board the label keeps its text.
void DebugMainView::OnRenderScale(float v) {
  GameDebugManager* board = DebugGameLink::Board();
  if (!board) return;
  board->SetRenderScale(v);
  SetLabel(textRenderScale.get(), "Render Scale:" + NumberText(board->GetRenderScale()));
}

// Undoes Init and then DoEnter. The controls outlive the visit, so a listener left behind would
// join the one added at the next entry and one change would be handled twice.
void DebugMainView::DoExit() {
  if (engine::Button* b = btnLevelSelect.get()) b->onClick.RemoveListener(levelHandle_);
  if (engine::Button* b = btnCarSelect.get()) b->onClick.RemoveListener(carHandle_);
  for (size_t i = 0; i < toggleRows_.size(); ++i)
    if (engine::Toggle* t = (this->*toggleRows_[i].toggle).get()) t->onValueChanged.RemoveListener(toggleHandles_[i]);
  if (engine::Slider* s = sldControlSensitivity.get()) s->onValueChanged.RemoveListener(sensitivityHandle_);
  if (engine::Slider* s = sldControlSensitivityHC.get()) s->onValueChanged.RemoveListener(sensitivityHCHandle_);
  if (engine::Slider* s = sldRenderScale.get()) s->onValueChanged.RemoveListener(renderScaleHandle_);
  SetControlsActive(false);
  SetActive(sldRenderScale.get(), false);
  SetActive(textRenderScale.get(), false);
  gameObject().SetActive(false);
}

}  // namespace Korvane
