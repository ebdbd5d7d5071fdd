#pragma once
// A one-line text entry: pressing it starts editing, typed text goes in, and a return or a
// press elsewhere ends the edit (onEndEdit).

#include <string>

#include "engine/ui/EventInterfaces.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable,
                   public IPointerDownHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  const std::string& text() const { return text_; }
  // Raises onValueChanged when the text changes (cut to characterLimit first).
  void set_text(std::string text) { SetText(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { SetText(std::move(text), false); }
  // Characters (code points) allowed; 0 is no limit.
  int characterLimit = 0;
  // The label that shows the text (the field itself draws none).
  Ref<Text> textComponent;

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  ListenerList<const std::string&> onValueChanged;
  ListenerList<const std::string&> onEndEdit;

  void Serialize(Fields& f) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnSelect() override { ActivateInputField(); }
  void OnDeselect() override { DeactivateInputField(); }
  void Update() override;
  void Start() override { ShowText(); }
  void OnDisable() override { DeactivateInputField(); }

 private:
  void SetText(std::string text, bool notify);
  void ShowText();

  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
