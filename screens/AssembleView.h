#pragma once
// The screen shown while the player's add-on items are fitted to the cars.

#include "screens/BaseView.h"

namespace Korvane {

class AssembleView : public BaseView {
 public:
  void DoEnter() override;
  void DoExit() override;
};

}  // namespace Korvane
