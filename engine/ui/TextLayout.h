#pragma once
// Places the characters of a text in its rectangle: lines wrapped at spaces (or anywhere in
// text without spaces, such as Chinese), aligned as asked. The window backend supplies the
// font's real advances; headless the advance is half the font size for narrow characters
// and the full size for wide ones (CJK), which keeps link hit-tests meaningful in tests.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct FontMetrics : RuntimeService {
  // Horizontal advance of a character at a font size, in UI units.
  std::function<float(char32_t, int fontSize)> advance;
  float lineHeightPerSize = 1.2f;

  FontMetrics();
  float Advance(char32_t c, int fontSize) const;
  static bool IsWide(char32_t c);
};

struct TextLayout {
  // One box per visible character (line breaks get an empty box), in the area's units.
  std::vector<Rect> boxes;
  int lineCount = 0;

  static TextLayout Build(const std::u32string& text, const Rect& area, int fontSize,
                          TextAnchor alignment, float lineSpacing, const FontMetrics& metrics);
};

}  // namespace engine
