/*
 * Shows one vehicle dropdown per player car and swaps a car's vehicle when its dropdown changes.
 * DoEnter shows the page and has Init copy the rows from a hidden template; DoExit destroys them
 * and removes the Back listener. The two must alternate, since a second Init would append further
 * rows and lose the first listener's handle.
 */
#include "debug/DebugCarSelectView.h"

#include <string>

#include "debug/DebugGameLink.h"
#include "debug/DebugPageParts.h"
#include "debug/DebugViewManager.h"
#include "debug/GameDebugManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"

namespace Korvane {

ENGINE_COMPONENT(DebugCarSelectView);

void DebugCarSelectView::Serialize(engine::Fields& f) {
  f("btnBack", btnBack);
  f("btnCarSelectTemplate", btnCarSelectTemplate);
}

void DebugCarSelectView::DoEnter() {
  gameObject().SetActive(true);
  if (engine::Button* back = btnBack.get()) back->gameObject().SetActive(true);
  Init();
}

void DebugCarSelectView::Init() {
  if (engine::Button* back = btnBack.get())
    backHandle_ = back->onClick.AddListener([this] {
      btnBack->gameObject().SetActive(false);
      if (DebugViewManager* host = DebugViewManager::Instance()) host->ChangeState(DebugViewStates::Main);
    });
  GameDebugManager* board = DebugGameLink::Board();
  engine::Dropdown* item = btnCarSelectTemplate.get();
  // Without a board or template the page still opens with its Back button, but has no rows.
  if (!board || !item) return;
  // OnChooseVehicle uses an option's index to pick a path, so the names must keep the order of the
  // paths.
  const std::vector<std::string> names = board->GetAllVehicleNames(board->GetAllVehiclePaths());
  item->gameObject().SetActive(false);
  DebugGameLink& game = DebugGameLink::Current();
  const int cars = game.presetPlayerCount ? game.presetPlayerCount() : 0;
  for (int i = 0; i < cars; ++i) {
    engine::GameObject* copy = CopyBeside(item->gameObject(), "Car " + std::to_string(i + 1));
    auto* dropdown = copy->GetComponent<engine::Dropdown>();
    // The copy brings along the options authored on the template.
    dropdown->ClearOptions();
    dropdown->AddOptions(names);
    // Added after the options are filled, so filling cannot trigger a swap. The event's value is
    // ignored; i is captured by copy and equals the row's place in dpdCarInstances.
    dropdown->onValueChanged.AddListener([this, i](int) { OnChooseVehicle(i); });
    dpdCarInstances.emplace_back(dropdown);
  }
}

void DebugCarSelectView::OnChooseVehicle(int playerIndex) {
  GameDebugManager* board = DebugGameLink::Board();
  if (!board || playerIndex < 0 || playerIndex >= static_cast<int>(dpdCarInstances.size())) return;
  engine::Dropdown* dropdown = dpdCarInstances[static_cast<size_t>(playerIndex)].get();
  if (!dropdown) return;
  const std::vector<std::string> paths = board->GetAllVehiclePaths();
  const int choice = dropdown->value();
  // The paths are fetched anew, so the choice is checked against the list as it is now.
  if (choice < 0 || choice >= static_cast<int>(paths.size())) return;
  const std::string& path = paths[static_cast<size_t>(choice)];
  engine::Template vehicle = engine::Resources::LoadTemplate(path);
  if (!vehicle) {
    // A listed vehicle without a template changes nothing.
    engine::Log::Error("DebugCarSelectView: no vehicle template at " + path);
    return;
  }
  board->ChangePlayerVehicle(playerIndex, engine::Instantiate(vehicle));
}

void DebugCarSelectView::DoExit() {
  for (auto& d : dpdCarInstances)
    if (engine::Dropdown* dropdown = d.get()) engine::Destroy(&dropdown->gameObject());
  dpdCarInstances.clear();
  if (engine::Button* back = btnBack.get()) {
    // Init adds a listener on each entry; if this one stayed, one press of Back would run several.
    back->onClick.RemoveListener(backHandle_);
    back->gameObject().SetActive(false);
  }
  gameObject().SetActive(false);
}

}  // namespace Korvane
