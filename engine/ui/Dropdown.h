#pragma once
// A choice among text options: the caption shows the chosen one; a click opens the list of
// options over the widgets beside it, a click on an option chooses it and closes the list.

#include <string>
#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button;
class GameObject;
class Text;
class Transform;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  const std::vector<std::string>& options() const { return options_; }
  // Replacing the options chooses the first (without raising onValueChanged).
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& options);

  // The chosen option's index, held inside the options (0 when there are none).
  int value() const { return value_; }
  void set_value(int index) { Set(index, true); }
  void SetValueWithoutNotify(int index) { Set(index, false); }
  ListenerList<int> onValueChanged;

  Ref<Text> captionText;     // shows the chosen option
  Ref<GameObject> listRoot;  // the hidden list shown while open
  Ref<Button> itemTemplate;  // one option's button under the list, with a Text below it

  bool IsExpanded() const { return expanded_; }
  void Show();
  void Hide();
  void RefreshShownValue();

  void OnPointerClick(PointerEventData&) override;
  void Serialize(Fields& f) override;
  void Start() override { RefreshShownValue(); }
  void OnDisable() override { Hide(); }
  void OnDestroy() override { Hide(); }

 private:
  void Set(int index, bool notify);

  std::vector<std::string> options_;
  int value_ = 0;
  bool expanded_ = false;
  std::vector<Ref<GameObject>> items_;
  Ref<Transform> listHome_;  // the list's parent while it is lifted
};

}  // namespace engine
