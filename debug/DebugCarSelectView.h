#pragma once
// The debug menu's vehicle picker: one dropdown per car of the running level listing every
// vehicle; a choice puts that vehicle into the car's slot.

#include <vector>

#include "debug/DebugView.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Dropdown;
}  // namespace engine

namespace Korvane {

class DebugCarSelectView : public DebugView {
 public:
  engine::Ref<engine::Button> btnBack;
  engine::Ref<engine::Dropdown> btnCarSelectTemplate;  // hidden; the dropdowns are its copies
  std::vector<engine::Ref<engine::Dropdown>> dpdCarInstances;

  void DoEnter() override;
  void DoExit() override;
  void Serialize(engine::Fields& f) override;

 private:
  void Init();
  void OnChooseVehicle(int playerIndex);

  engine::ListenerHandle backHandle_;
};

}  // namespace Korvane
