/*
 * Keeps a list of option strings and a chosen index, and builds the open list by copying a
 * template button once per option. Show lifts the list to the root canvas and fills it; Hide
 * destroys the copies and puts the list back under its old parent. Changes of the chosen index
 * through Set are clamped, shown in the caption and, if asked, announced.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_COMPONENT(Dropdown);

void Dropdown::Serialize(Fields& f) {
  Selectable::Serialize(f);
  f("captionText", captionText);
  f("listRoot", listRoot);
  f("itemTemplate", itemTemplate);
  f("options", options_);
  // Comes after the options because Set clamps against them: with three options a value of 5
  // becomes 2, with none it becomes 0.
  f("value", value_, [this](int index) { SetValueWithoutNotify(index); });
}

void Dropdown::ClearOptions() {
  Hide();
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::Set(int index, bool notify) {
  index = options_.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options_.size()) - 1);
  // Choosing the current option again raises no event.
  if (index == value_) return;
  value_ = index;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.get())
    caption->set_text(options_.empty() ? std::string() : options_[static_cast<size_t>(value_)]);
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!CanAct()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Show() {
  GameObject* list = listRoot.get();
  Button* item = itemTemplate.get();
  if (!list || !item || IsExpanded()) return;
  // Lifted to the end of its canvas, the open list lies over every widget there.
  Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
  if (canvas && canvas->rootCanvas()) {
    // Remembered so that Hide can undo the lift.
    listHome_ = list->transform().parent();
    list->transform().SetParent(&canvas->rootCanvas()->transform(), true);
    list->transform().SetAsLastSibling();
  }
  expanded_ = true;
  list->SetActive(true);
  // The template only serves as the pattern; its copies are switched on one by one below.
  item->gameObject().SetActive(false);
  auto* itemRect = item->gameObject().GetComponent<RectTransform>();
  const float step = itemRect ? itemRect->sizeDelta().y : 0.0f;
  for (size_t i = 0; i < options_.size(); ++i) {
    GameObject* copy = Instantiate(item->gameObject(), item->transform().parent());
    copy->SetActive(true);
    // Rows go downwards by the template's height: at 30, the first three lie 0, 30 and 60 below
    // it.
    if (auto* rect = copy->GetComponent<RectTransform>(); rect && itemRect)
      rect->set_anchoredPosition(itemRect->anchoredPosition() - Vector2{0, step * static_cast<float>(i)});
    if (Text* label = copy->GetComponentInChildren<Text>(true)) label->set_text(options_[i]);
    const int index = static_cast<int>(i);
    copy->GetComponent<Button>()->onClick.AddListener([this, index] {
      // Closing first means onValueChanged listeners find the dropdown already shut.
      Hide();
      set_value(index);
    });
    items_.emplace_back(copy);
  }
}

// Also called on disable, on destroy and from ClearOptions, so it must work when the list is not
// open or is gone.
void Dropdown::Hide() {
  for (auto& item : items_)
    if (GameObject* o = item.get()) Destroy(o);
  items_.clear();
  expanded_ = false;
  GameObject* list = listRoot.get();
  if (!list) return;
  list->SetActive(false);
  if (listHome_) list->transform().SetParent(listHome_.get(), true);
  listHome_.reset();
}

}  // namespace engine
