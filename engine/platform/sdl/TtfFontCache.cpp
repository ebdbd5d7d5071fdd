#include "engine/platform/sdl/TtfFontCache.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {
// Sizes are clamped so a runaway scale cannot ask SDL_ttf for a giant face.
constexpr int kMaxPixelSize = 512;
// Metrics are taken at one size and scaled: advances are close to linear in the size.
constexpr int kMetricsSize = 64;
}  // namespace

TtfFontCache::TtfFontCache() : TtfFontCache(FontLocator::Find()) {}
TtfFontCache::TtfFontCache(FontChoice choice) : choice_(std::move(choice)) {}

const TtfFont* TtfFontCache::At(int pixelSize) {
  if (choice_.path.empty() || failed_) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second.get();
  std::unique_ptr<TtfFont> font = TtfFont::Open(choice_.path, pixelSize);
  if (!font) {
    // TtfFont logged why; a face that fails once fails at every size.
    failed_ = true;
    Log::Error("TtfFontCache: texts are not drawn");
    return nullptr;
  }
  return fonts_.emplace(pixelSize, std::move(font)).first->second.get();
}

void TtfFontCache::Install(const std::shared_ptr<TtfFontCache>& cache, FontMetrics& metrics) {
  const TtfFont* reference = cache->At(kMetricsSize);
  if (!reference) return;  // the headless estimates stay
  metrics.lineHeightPerSize = static_cast<float>(reference->lineHeight()) / kMetricsSize;
  metrics.advance = [cache](char32_t c, int fontSize) {
    const TtfFont* font = cache->At(kMetricsSize);
    return font ? font->Advance(c) * static_cast<float>(fontSize) / kMetricsSize : 0.0f;
  };
}

void TtfFontCache::Uninstall(FontMetrics& metrics) {
  FontMetrics estimates;
  metrics.advance = estimates.advance;
  metrics.lineHeightPerSize = estimates.lineHeightPerSize;
}

}  // namespace engine
