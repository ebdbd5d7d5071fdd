#pragma once
// A button of the home screen that the screen shows and puts away: the upgrade buttons and
// the helper-vehicle buttons derive from it and add their own badges and presses.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Korvane {

class HomeButton : public engine::Component {
 public:
  // The object the home screen shows and hides (the upgrade buttons' btnUpgrade, the helper
  // buttons' btnRoot).
  engine::Ref<engine::GameObject> btnRoot;

  virtual void OnShow();
  virtual void OnHide();
  virtual void Init() {}
  virtual void Uninit() {}
  virtual void UpdateButtonState() {}
  void ShowRoot(bool show);

  void Serialize(engine::Fields& f) override;
};

}  // namespace Korvane
