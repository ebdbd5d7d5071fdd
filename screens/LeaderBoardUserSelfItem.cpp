/*
 * Prepares the player's row by looking up its rect and capping the input field, and filters the
 * typed name one code point at a time before LeaderBoardView stores it.
 */
#include "screens/LeaderBoardUserSelfItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace Korvane {

ENGINE_COMPONENT(LeaderBoardUserSelfItem);

void LeaderBoardUserSelfItem::Serialize(engine::Fields& f) {
  f("textRankNum", textRankNum);
  f("inputUserName", inputUserName);
  f("textGiantBlockCount", textGiantBlockCount);
}

void LeaderBoardUserSelfItem::Awake() {
  rect = GetComponent<engine::RectTransform>();
  if (engine::InputField* input = inputUserName.get()) input->characterLimit = kNameMaxLength;
}

std::string LeaderBoardUserSelfItem::CleanName(std::string_view typed) {
  std::u32string kept;
  for (char32_t c : engine::DecodeUtf8(typed)) {
    if (c == U'\uFFFD' || c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029) continue;
    // The limit counts kept code points, so dropped ones use up no room: 3 control characters
    // followed by 20 letters still give 16 letters.
    if (kept.size() >= static_cast<size_t>(kNameMaxLength)) break;
    kept.push_back(c);
  }
  return engine::EncodeUtf8(kept);
}

}  // namespace Korvane
