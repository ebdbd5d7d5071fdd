#include "engine/ui/RawImage.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace engine {

ENGINE_COMPONENT(RawImage);

void RawImage::Serialize(Fields& f) {
  Graphic::Serialize(f);
  // Only textures loaded by path can be authored (render textures are made by code).
  auto* image = dynamic_cast<const Texture2D*>(texture);
  ResourceRef path{image ? Resources::PathOf(image) : std::string()};
  if (f.writing() && texture && path.empty()) Resources::NotAResource("texture");
  std::string before = path.path;
  f("texture", path);
  if (f.reading() && path.path != before) {
    loaded_ = path ? Resources::Load<Texture2D>(path.path) : nullptr;
    texture = loaded_.get();
  }
  f("uvRect", uvRect);
}

}  // namespace engine
