#pragma once
// A sprite drawn in a UI rectangle, optionally only partly filled (progress rings and bars).

#include <optional>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
  // fillOrigin values per method.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin360 { Bottom360 = 0, Right360 = 1, Top360 = 2, Left360 = 3 };

  std::optional<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;

  float fillAmount() const { return fillAmount_; }
  void set_fillAmount(float amount);  // clamped to 0..1; NaN is refused

  // Whether the point (0..1 across the rectangle, origin bottom left) is drawn: always for
  // unfilled types, else by the fill method, origin and amount.
  bool FillCovers(Vector2 normalized) const;
  void Serialize(Fields& f) override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
