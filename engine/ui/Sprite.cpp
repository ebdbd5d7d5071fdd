/*
 * Describes a whole texture as a sprite, with the name and pixel size read from the loaded
 * texture.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace engine {

std::optional<Sprite> Sprite::Load(std::string_view path) {
  std::shared_ptr<Texture2D> texture = Resources::Load<Texture2D>(path);
  if (!texture) return std::nullopt;
  Sprite sprite;
  sprite.name = texture->name;
  sprite.texturePath = std::string(path);
  // A 64 by 32 texture gives {0, 0, 64, 32}.
  sprite.rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  return sprite;
}

}  // namespace engine
