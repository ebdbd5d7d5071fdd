/*
 * Keeps the source string and its parsed form in step, and answers layout and link queries from
 * the parsed form. Both set_text and set_supportRichText parse again, so the visible characters
 * and links match the stored string. Layout works from the current rectangle, size and metrics on
 * each call and keeps no result. A click goes through FindIntersectingLink and GetLinkRects to a
 * link's id, which onLinkClick passes to the listeners.
 */
#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_ENUM_NAMES(TextAnchor, {TextAnchor::UpperLeft, "UpperLeft"}, {TextAnchor::UpperCenter, "UpperCenter"},
                  {TextAnchor::UpperRight, "UpperRight"}, {TextAnchor::MiddleLeft, "MiddleLeft"},
                  {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
                  {TextAnchor::LowerLeft, "LowerLeft"}, {TextAnchor::LowerCenter, "LowerCenter"},
                  {TextAnchor::LowerRight, "LowerRight"})

ENGINE_COMPONENT(Text);

void Text::Serialize(Fields& f) {
  Graphic::Serialize(f);
  f("font", font);
  f("alignment", alignment);
  f("lineSpacing", lineSpacing);
  // The text after the rich-text switch, which decides how it is parsed.
  f("fontSize", fontSize_, [this](int size) { set_fontSize(size); });
  f("supportRichText", richText_, [this](bool rich) { set_supportRichText(rich); });
  f("text", text_, [this](std::string value) { set_text(std::move(value)); });
}

void Text::set_text(std::string text) {
  text_ = std::move(text);
  parsed_ = RichText::Parse(text_, richText_);
}

void Text::set_fontSize(int size) { fontSize_ = std::max(1, size); }

void Text::set_supportRichText(bool on) {
  richText_ = on;
  parsed_ = RichText::Parse(text_, richText_);
}

TextLayout Text::Layout() const {
  return TextLayout::Build(parsed_.visible, rectTransform().rect(), fontSize_, alignment, lineSpacing,
                           Runtime::Current().Service<FontMetrics>());
}

std::vector<Rect> Text::GetLinkRects(int linkIndex) const {
  std::vector<Rect> rects;
  // An index out of range gives an empty list.
  if (linkIndex < 0 || linkIndex >= static_cast<int>(parsed_.links.size())) return rects;
  const TextLink& link = parsed_.links[static_cast<size_t>(linkIndex)];
  TextLayout layout = Layout();
  // Link ranges count visible characters, and the layout has one box for each of them, so the same
  // index serves both.
  for (int i = link.firstCharacter; i < link.firstCharacter + link.characterCount; ++i) {
    const Rect& box = layout.boxes[static_cast<size_t>(i)];
    // Line breaks and the space dropped at a wrap have no width and would add empty rectangles.
    if (box.width <= 0) continue;
    // Characters on the same line join one rectangle.
    if (!rects.empty() && rects.back().y == box.y && rects.back().xMax() >= box.x - 1e-3f)
      rects.back().width = box.xMax() - rects.back().x;
    else
      rects.push_back(box);
  }
  return rects;
}

int Text::FindIntersectingLink(Vector2 screenPoint, const Camera*) const {
  // Link rectangles are in local units, so the point is converted once, before the loop.
  Vector2 local = rectTransform().ScreenToLocalPoint(screenPoint);
  // Where rectangles overlap, the lowest link index wins. GetLinkRects lays the text out again for
  // each link tried.
  for (int i = 0; i < static_cast<int>(parsed_.links.size()); ++i)
    for (const Rect& r : GetLinkRects(i))
      if (r.Contains(local)) return i;
  return -1;
}

void Text::OnPointerClick(PointerEventData& eventData) {
  int index = FindIntersectingLink(eventData.position, eventData.pressEventCamera);
  if (index < 0) return;
  std::string id = parsed_.links[static_cast<size_t>(index)].id;  // a listener may change the text
  onLinkClick.Invoke(id);
}

}  // namespace engine
