/*
 * Caches the text component, then reports the id of a clicked link.
 */
#include "sdk/TextLinkClickListener.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/PointerEventData.h"

namespace Korvane {

ENGINE_COMPONENT(TextLinkClickListener);

void TextLinkClickListener::Awake() { mText = GetComponent<engine::Text>(); }

void TextLinkClickListener::OnPointerClick(engine::PointerEventData& eventData) {
  engine::Text* text = mText.get();
  if (!text) return;
  const int index = text->FindIntersectingLink(eventData.position, mCamera);
  // The negative case must go before the cast to size_t, which would turn -1 into a huge index.
  if (index < 0 || !mClickCallback) return;
  mClickCallback(text->links()[static_cast<size_t>(index)].id);
}

}  // namespace Korvane
