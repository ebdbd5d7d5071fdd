/*
 * Splits marked-up text into visible characters and links in one pass over its code points.
 * Recognized tags are skipped and everything else is copied to the output. At most one link is
 * open at a time; it notes the visible count at its start and gets its length and text when closed
 * by its end tag, by the next link or by the end of the text.
 */
#include "engine/ui/RichText.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// Style tags that only change the look; they are removed from the visible text.
bool IsStyleTag(std::u32string_view body) {
  for (std::u32string_view name : {U"b", U"i", U"u", U"s", U"color", U"size"}) {
    if (body == name) return true;
    // The name must be followed by an equals sign, so "bold" does not pass as "b".
    if (body.size() > name.size() && body.substr(0, name.size()) == name && body[name.size()] == U'=')
      return true;
  }
  return false;
}

// The id of a link opening tag body (`link="id"`, `link='id'` or `link=id`).
std::optional<std::u32string> LinkId(std::u32string_view body) {
  constexpr std::u32string_view kPrefix = U"link=";
  if (body.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  std::u32string_view value = body.substr(kPrefix.size());
  if (value.size() >= 2 && (value.front() == U'"' || value.front() == U'\'')) {
    // A tag with unmatched quotes is no link and stays in the visible text.
    if (value.back() != value.front()) return std::nullopt;
    return std::u32string(value.substr(1, value.size() - 2));
  }
  return std::u32string(value);
}

}  // namespace

RichText RichText::Parse(std::string_view text, bool richText) {
  RichText out;
  std::u32string in = DecodeUtf8(text);
  if (!richText) {
    out.visible = std::move(in);
    return out;
  }
  std::optional<TextLink> open;
  auto closeLink = [&] {
    // For "ab<link=x>cd</link>" the link starts at 2 and the count is 4 - 2 = 2.
    open->characterCount = static_cast<int>(out.visible.size()) - open->firstCharacter;
    open->text = EncodeUtf8(std::u32string_view(out.visible).substr(
        static_cast<size_t>(open->firstCharacter), static_cast<size_t>(open->characterCount)));
    out.links.push_back(std::move(*open));
    open.reset();
  };

  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == U'<') {
      size_t end = in.find(U'>', i + 1);
      if (end != std::u32string::npos) {
        std::u32string_view body = std::u32string_view(in).substr(i + 1, end - i - 1);
        bool closing = !body.empty() && body.front() == U'/';
        std::u32string_view name = closing ? body.substr(1) : body;
        if (closing && name == U"link") {
          if (open) closeLink();  // a stray closing tag is dropped
          // Leaves i on the closing bracket; the loop's increment steps past it.
          i = end;
          continue;
        }
        if (!closing) {
          if (auto id = LinkId(name)) {
            if (open) closeLink();  // links do not nest
            open = TextLink{EncodeUtf8(*id), {}, static_cast<int>(out.visible.size()), 0};
            i = end;
            continue;
          }
        }
        // Opening and closing style tags are dropped alike, without checking that they pair up.
        if (IsStyleTag(name)) {
          i = end;
          continue;
        }
      }
    }
    // Only the bracket of an unknown tag is copied here and scanning goes on right after it. In "1
    // < 2 <i>" the first bracket stays visible and the later tag is still found.
    out.visible.push_back(in[i]);
  }
  if (open) {
    Log::Warning("Text: link \"" + open->id + "\" has no closing tag; it runs to the end");
    closeLink();
  }
  return out;
}

}  // namespace engine
