#pragma once
// Finds an installed font for the game's texts, which are mostly Chinese.

#include <string>
#include <vector>

namespace engine {

struct FontChoice {
  std::string path;  // empty: no font at all, texts are not drawn
  bool cjk = false;  // false: a Latin fallback, Chinese shows as boxes
};

class FontLocator {
 public:
  static const std::vector<std::string>& CjkCandidates();
  static const std::vector<std::string>& FallbackCandidates();
  // The first readable CJK font, else the first readable fallback; logs which, and why.
  static FontChoice Find(const std::vector<std::string>& cjk = CjkCandidates(),
                         const std::vector<std::string>& fallback = FallbackCandidates());
};

}  // namespace engine
