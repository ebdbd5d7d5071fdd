#pragma once
// A texture (such as a render texture of a model preview) drawn in a UI rectangle.

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

class Texture;

class RawImage : public Graphic {
 public:
  // Owned by the renderer; may be null.
  const Texture* texture = nullptr;
  // The part of the texture shown, in 0..1 texture coordinates.
  Rect uvRect{0, 0, 1, 1};

  void Serialize(Fields& f) override;

 private:
  // Holds a texture loaded from the scene file while it is shown.
  std::shared_ptr<const Texture> loaded_;
};

}  // namespace engine
