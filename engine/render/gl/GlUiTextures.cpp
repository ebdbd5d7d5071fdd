/*
 * Finds or uploads the texture a UI quad needs and hands out its id and size without giving up
 * ownership. Sprites stay for the life of the cache, while images and text lines carry the number
 * of the frame that last asked for them. EndFrame frees those with an older number, so it has to
 * come after the frame's lookups. A handle must not be kept past the EndFrame that may free its
 * texture.
 */
#include "engine/render/gl/GlUiTextures.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/sdl/PngFile.h"
#include "engine/platform/sdl/TtfFontCache.h"

namespace engine {

GlUiTextures::GlUiTextures(std::shared_ptr<TtfFontCache> fonts)
    : fonts_(std::move(fonts)), white_(std::vector<std::uint8_t>(4, 255), 1, 1) {}

GlUiTextures::Handle GlUiTextures::Sprite(const std::string& path) {
  auto it = sprites_.find(path);
  if (it == sprites_.end()) {
    GlTexture texture;
    auto file = Resources::Locate(path, {".png"});
    std::shared_ptr<Texture2D> image = file ? PngFile::Load(file->string()) : nullptr;
    if (image) texture = GlTexture(image->pixels, image->width, image->height);
    if (!texture.id())
      Log::Error("GlUiTextures: sprite '" + path + "' did not load, drawn as a white rectangle");
    // A failed load is stored too, as an empty texture, so later frames neither touch the disk nor
    // log again.
    it = sprites_.emplace(path, std::move(texture)).first;
  }
  return it->second.id() ? Of(it->second) : White();
}

GlUiTextures::Handle GlUiTextures::Image(const Texture2D& texture) {
  auto it = images_.find(texture.id());
  // Pixels are read just when the id has no entry; while an image stays in use its first upload is
  // reused.
  if (it == images_.end())
    it = images_.emplace(texture.id(), Transient{GlTexture(texture.pixels, texture.width, texture.height), 0})
             .first;
  it->second.lastUse = frame_;
  return it->second.texture.id() ? Of(it->second.texture) : White();
}

GlUiTextures::Handle GlUiTextures::TextLine(const std::string& utf8, int pixelSize) {
  auto key = std::make_pair(pixelSize, utf8);
  auto it = lines_.find(key);
  if (it == lines_.end()) {
    const TtfFont* font = fonts_ ? fonts_->At(pixelSize) : nullptr;
    // Not cached, so the next call asks for the font again.
    if (!font) return {};
    std::shared_ptr<Texture2D> glyphs = font->Render(utf8, Color::white());
    // Glyphs are rendered white, so one texture serves every tint; the colour is not part of the
    // key.
    it = lines_.emplace(key, Transient{GlTexture(glyphs->pixels, glyphs->width, glyphs->height), 0}).first;
  }
  it->second.lastUse = frame_;
  return Of(it->second.texture);
}

void GlUiTextures::EndFrame() {
  std::erase_if(images_, [this](const auto& kv) { return kv.second.lastUse != frame_; });
  std::erase_if(lines_, [this](const auto& kv) { return kv.second.lastUse != frame_; });
  // Advances after the sweeps, which compare with the frame just drawn.
  ++frame_;
}

}  // namespace engine
