#pragma once
// An on/off switch: a click flips isOn; onValueChanged is raised only on a real change.

#include "engine/ui/EventInterfaces.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  void set_isOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  void Serialize(Fields& f) override;

  ListenerList<bool> onValueChanged;

  // Shown while the toggle is on (a check mark), when set.
  Ref<Graphic> graphic;
  void Start() override { UpdateGraphic(); }

  void OnPointerClick(PointerEventData&) override {
    if (CanAct()) set_isOn(!isOn_);
  }

 private:
  void Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(on);
  }

  void UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->set_enabled(isOn_);
  }
  bool isOn_ = true;
};

}  // namespace engine
