/*
 * Refuses JSON that nests too deeply by scanning the raw text first, and only then hands it to the
 * parser, whose exceptions become an empty result with a reason.
 */
#include "engine/data/JsonText.h"

namespace engine {

// Brackets inside strings do not count, and pairing is left to the parser. "[[{}]]" gives 3; the
// scan stops at the first level past the limit, so the answer is at most limit + 1.
int JsonText::Depth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;  // the escaped character cannot end the string
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (deepest > limit) break;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closer at depth 0 is ignored, or it would hide a level opened later.
      --depth;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string* why) {
  // Counted before parsing: the parser itself would build the deep tree first.
  if (Depth(text) > kMaxDepth) {
    if (why) *why = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    if (why) *why = std::string("not valid JSON: ") + e.what();
    return std::nullopt;
  }
}

}  // namespace engine
