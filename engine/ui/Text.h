#pragma once
// A text label: the string, font, size, colour and alignment, and the rich-text links in it.
// A click on a link raises onLinkClick with the link's id.

#include <string>
#include <vector>

#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/core/ListenerList.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Camera;

class Text : public Graphic, public IPointerClickHandler {
 public:
  const std::string& text() const { return text_; }
  void set_text(std::string text);
  // A resource path; drawing loads it.
  std::string font;
  int fontSize() const { return fontSize_; }
  void set_fontSize(int size);  // at least 1
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  bool supportRichText() const { return richText_; }
  void set_supportRichText(bool on);

  // The characters shown (markup removed) and the links among them.
  const std::u32string& visibleText() const { return parsed_.visible; }
  const std::vector<TextLink>& links() const { return parsed_.links; }
  // The link under a screen point, or -1. Screen-space canvases need no camera.
  int FindIntersectingLink(Vector2 screenPoint, const Camera* camera = nullptr) const;
  // Rectangles of a link in local units, one per line it spans.
  std::vector<Rect> GetLinkRects(int linkIndex) const;
  TextLayout Layout() const;

  ListenerList<const std::string&> onLinkClick;

  void Serialize(Fields& f) override;
  void OnPointerClick(PointerEventData& eventData) override;

 private:
  std::string text_;
  int fontSize_ = 14;
  bool richText_ = true;
  RichText parsed_;
};

}  // namespace engine
