#pragma once
// Reads the markup of a UI text: strips the style tags and finds the <link="id">...</link>
// runs, whose positions are counted in visible characters.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextLink {
  std::string id;
  std::string text;        // the visible characters of the link
  int firstCharacter = 0;  // index into the visible characters
  int characterCount = 0;
  bool operator==(const TextLink&) const = default;
};

struct RichText {
  std::u32string visible;
  std::vector<TextLink> links;

  // Without rich text the markup is shown as typed and there are no links.
  static RichText Parse(std::string_view text, bool richText = true);
};

}  // namespace engine
