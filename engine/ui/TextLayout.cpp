/*
 * Splits a string into lines and gives each character a box at the same index as in the string.
 * Build measures the characters, wraps them into half-open ranges, then places the lines downwards
 * from the top of the aligned block. Widths come from FontMetrics, whose advance function can be
 * replaced.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace engine {

FontMetrics::FontMetrics() {
  advance = [](char32_t c, int size) { return static_cast<float>(size) * (IsWide(c) ? 1.0f : 0.5f); };
}

float FontMetrics::Advance(char32_t c, int fontSize) const {
  // An unset function and a negative or NaN advance all count as 0, so x never moves backwards
  // within a line.
  float a = advance ? advance(c, fontSize) : 0.0f;
  return a > 0 ? a : 0.0f;
}

bool FontMetrics::IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

TextLayout TextLayout::Build(const std::u32string& text, const Rect& area, int fontSize,
                             TextAnchor alignment, float lineSpacing, const FontMetrics& metrics) {
  TextLayout out;
  out.boxes.resize(text.size());
  struct Line {
    size_t begin, end;  // [begin, end)
    float width;
  };
  std::vector<Line> lines;
  std::vector<float> advances(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    advances[i] = text[i] == U'\n' ? 0.0f : metrics.Advance(text[i], fontSize);

  // Greedy wrap: break after the last space that fits, else before the character that
  // does not fit; a line always takes at least one character.
  size_t begin = 0;
  // The second test gives empty text one empty line.
  while (begin < text.size() || lines.empty()) {
    float width = 0;
    size_t i = begin, lastSpace = std::u32string::npos;
    bool hardBreak = false;
    for (; i < text.size(); ++i) {
      if (text[i] == U'\n') {
        hardBreak = true;
        break;
      }
      if (width + advances[i] > area.width && i > begin) {
        if (text[i] == U' ') break;  // the space ends the line
        // With advances of 7 and a width of 30, "ab cd" overflows at d (35), so i goes back to 3
        // and c starts the next line.
        if (lastSpace != std::u32string::npos) i = lastSpace + 1;
        break;
      }
      if (text[i] == U' ') lastSpace = i;
      width += advances[i];
    }
    // Summed afresh, because going back to a space leaves in width the characters that moved to
    // the next line.
    float lineWidth = 0;
    for (size_t k = begin; k < i; ++k) lineWidth += advances[k];
    lines.push_back({begin, i, lineWidth});
    if (i >= text.size()) break;
    // Skip the break character itself (a newline or the space at the wrap).
    bool skip = hardBreak || text[i] == U' ';
    if (skip) out.boxes[i] = {};
    begin = skip ? i + 1 : i;
    // The loop would end here without counting the empty line after a final newline: "a\n" has two
    // lines.
    if (hardBreak && begin == text.size()) lines.push_back({begin, begin, 0});
  }
  out.lineCount = static_cast<int>(lines.size());

  float lineHeight = static_cast<float>(fontSize) * metrics.lineHeightPerSize * lineSpacing;
  float blockHeight = lineHeight * static_cast<float>(lines.size());
  // Relies on the enum's order, three columns to a row: MiddleRight is 5, so column 2 and row 1.
  int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  float top = row == 0 ? area.yMax()
              : row == 1 ? area.center().y + blockHeight * 0.5f
                         : area.yMin() + blockHeight;
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    float x = column == 0 ? area.xMin()
              : column == 1 ? area.center().x - line.width * 0.5f
                            : area.xMax() - line.width;
    // y grows upwards and a box starts at its bottom edge, hence l + 1.
    float y = top - lineHeight * static_cast<float>(l + 1);
    for (size_t k = line.begin; k < line.end; ++k) {
      out.boxes[k] = {x, y, advances[k], lineHeight};
      x += advances[k];
    }
  }
  return out;
}

}  // namespace engine
