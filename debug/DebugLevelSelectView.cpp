/*
 * Builds the level page afresh at each entry: DoEnter shows the page, and Init copies the hidden
 * template once per scene the game link counts, wiring each copy to its own index. A press goes
 * through OnEnterLevel to the switch board. DoExit destroys the copies and unhooks the back
 * button, so the next entry starts with an empty list.
 */
#include "debug/DebugLevelSelectView.h"

#include <string>

#include "debug/DebugGameLink.h"
#include "debug/DebugPageParts.h"
#include "debug/DebugViewManager.h"
#include "debug/GameDebugManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Korvane {

ENGINE_COMPONENT(DebugLevelSelectView);

void DebugLevelSelectView::Serialize(engine::Fields& f) {
  f("btnBack", btnBack);
  f("btnLevelTemplate", btnLevelTemplate);
}

void DebugLevelSelectView::DoEnter() {
  gameObject().SetActive(true);
  if (engine::Button* back = btnBack.get()) back->gameObject().SetActive(true);
  Init();
}

void DebugLevelSelectView::Init() {
  if (engine::Button* back = btnBack.get())
    backHandle_ = back->onClick.AddListener([this] {
      btnBack->gameObject().SetActive(false);
      if (DebugViewManager* host = DebugViewManager::Instance()) host->ChangeState(DebugViewStates::Main);
    });
  engine::Button* item = btnLevelTemplate.get();
  // Without a template the page still opens, with only its back button wired.
  if (!item) return;
  item->gameObject().SetActive(false);
  DebugGameLink& game = DebugGameLink::Current();
  const int count = game.sceneCount ? game.sceneCount() : 0;
  for (int i = 0; i < count; ++i) {
    // Labels count from 1 and indices from 0: three scenes give Level 1 to Level 3, which pass 0
    // to 2.
    engine::GameObject* copy = CopyBeside(item->gameObject(), "Level " + std::to_string(i + 1));
    auto* button = copy->GetComponent<engine::Button>();
    button->onClick.AddListener([this, i] { OnEnterLevel(i); });
    btnLevelInstances.emplace_back(button);
  }
}

void DebugLevelSelectView::SetLevelButtonsActive(bool active) {
  for (auto& b : btnLevelInstances)
    if (engine::Button* button = b.get()) button->gameObject().SetActive(active);
}

void DebugLevelSelectView::OnEnterLevel(int levelIndex) {
  SetLevelButtonsActive(false);
  if (GameDebugManager* board = DebugGameLink::Board()) board->ChangeLevel(levelIndex);
  SetLevelButtonsActive(true);
}

void DebugLevelSelectView::DoExit() {
  for (auto& b : btnLevelInstances)
    if (engine::Button* button = b.get()) engine::Destroy(&button->gameObject());
  btnLevelInstances.clear();
  // The back button outlives the visit, unlike the copies, so its listener must go or the next
  // entry would add a second.
  if (engine::Button* back = btnBack.get()) {
    back->onClick.RemoveListener(backHandle_);
    back->gameObject().SetActive(false);
  }
  gameObject().SetActive(false);
}

}  // namespace Korvane
