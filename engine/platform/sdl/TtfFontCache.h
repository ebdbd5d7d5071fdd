#pragma once
// The game's one text face, opened once per pixel size: feeds the UI layout's glyph
// metrics and renders the lines the UI draws.

#include <map>
#include <memory>
#include <string>

#include "engine/platform/sdl/FontLocator.h"
#include "engine/platform/sdl/TtfFont.h"

namespace engine {

struct FontMetrics;

class TtfFontCache {
 public:
  // The face FontLocator finds on the system (logged there).
  TtfFontCache();
  explicit TtfFontCache(FontChoice choice);

  const FontChoice& choice() const { return choice_; }
  // The face at a pixel size; null when no font is installed or it does not open (logged once).
  const TtfFont* At(int pixelSize);

  // Points the layout's metrics at this face; the cache stays alive as long as they use it.
  static void Install(const std::shared_ptr<TtfFontCache>& cache, FontMetrics& metrics);
  // Back to the headless estimates (the window is going).
  static void Uninstall(FontMetrics& metrics);

 private:
  FontChoice choice_;
  std::map<int, std::unique_ptr<TtfFont>> fonts_;
  bool failed_ = false;
};

}  // namespace engine
