/*
 * Edits a line of text while the field has focus. A press selects the object or activates the
 * field directly, Update applies typed characters to the text, and SetText cuts, stores and shows
 * the result. DeactivateInputField ends the edit and raises onEndEdit, whether the cause is a
 * return, a deselection or the field becoming unusable.
 */
#include "engine/ui/InputField.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

ENGINE_COMPONENT(InputField);

void InputField::Serialize(Fields& f) {
  Selectable::Serialize(f);
  f("characterLimit", characterLimit);
  f("textComponent", textComponent);
  f("text", text_, [this](std::string value) { SetTextWithoutNotify(std::move(value)); });
  // SetText returns early when the text is unchanged, so the label, which may itself have just
  // been read, is refreshed here.
  if (f.reading()) ShowText();
}

void InputField::SetText(std::string text, bool notify) {
  std::u32string chars = DecodeUtf8(text);
  // The cut is made on decoded code points, so it cannot split a UTF-8 sequence.
  if (characterLimit > 0 && chars.size() > static_cast<size_t>(characterLimit)) {
    chars.resize(static_cast<size_t>(characterLimit));
    text = EncodeUtf8(chars);
  }
  if (text == text_) return;
  text_ = std::move(text);
  ShowText();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
  if (Text* shown = textComponent.get()) shown->set_text(text_);
}

void InputField::ActivateInputField() {
  if (!CanAct()) return;
  focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the listeners run: a nested call returns early, and a listener that activates
  // the field again keeps its focus.
  focused_ = false;
  std::string text = text_;  // listeners may change it
  onEndEdit.Invoke(text);
}

void InputField::OnPointerDown(PointerEventData&) {
  if (!CanAct()) return;
  EventSystem& events = EventSystem::current();
  if (events.currentSelectedGameObject() == &gameObject())
    ActivateInputField();
  else
    events.SetSelectedGameObject(&gameObject());
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  std::string typed = Input::inputString();
  if (typed.empty()) return;
  // Edits collect in a decoded copy and are stored once, so a batch of typed characters raises
  // onValueChanged at most once.
  std::u32string chars = DecodeUtf8(text_);
  bool submit = false;
  for (char32_t c : DecodeUtf8(typed)) {
    if (c == U'\b') {
      if (!chars.empty()) chars.pop_back();
    } else if (c == U'\n' || c == U'\r') {
      // Characters typed after the return in the same batch are dropped.
      submit = true;
      break;
    } else if (c >= 0x20 && c != 0x7F && c != U'\uFFFD') {
      if (characterLimit <= 0 || chars.size() < static_cast<size_t>(characterLimit)) chars.push_back(c);
    }
  }
  SetText(EncodeUtf8(chars), true);
  if (submit) {
    EventSystem& events = EventSystem::current();
    // Deselecting can already end the edit through OnDeselect; the call below then does nothing.
    if (events.currentSelectedGameObject() == &gameObject()) events.SetSelectedGameObject(nullptr);
    DeactivateInputField();
  }
}

}  // namespace engine
