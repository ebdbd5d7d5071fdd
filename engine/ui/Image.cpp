/*
 * Saves and loads a UI image's sprite and fill settings, and decides which points of its rectangle
 * a partial fill covers. A loaded fill amount goes through set_fillAmount like one set by code, so
 * fillAmount_ stays within 0..1. FillCovers relies on that range for its empty and full cases and
 * changes nothing itself.
 */
#include "engine/ui/Image.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

ENGINE_ENUM_NAMES(Image::Type, {Image::Type::Simple, "Simple"}, {Image::Type::Sliced, "Sliced"},
                  {Image::Type::Tiled, "Tiled"}, {Image::Type::Filled, "Filled"})
ENGINE_ENUM_NAMES(Image::FillMethod, {Image::FillMethod::Horizontal, "Horizontal"},
                  {Image::FillMethod::Vertical, "Vertical"},
                  {Image::FillMethod::Radial360, "Radial360"})

ENGINE_COMPONENT(Image);

void Image::Serialize(Fields& f) {
  Graphic::Serialize(f);
  // The sprite by the resource path of its texture; it covers the whole texture.
  ResourceRef path{sprite ? sprite->texturePath : std::string()};
  // Kept for comparison after the read: an unchanged path leaves the current sprite in place, and
  // an emptied one clears it.
  std::string before = path.path;
  f("sprite", path);
  if (f.reading() && path.path != before)
    sprite = path ? Sprite::Load(path.path) : std::nullopt;
  f("type", type);
  f("fillMethod", fillMethod);
  f("fillOrigin", fillOrigin);
  f("fillClockwise", fillClockwise);
  f("fillAmount", fillAmount_, [this](float amount) { set_fillAmount(amount); });
}

void Image::set_fillAmount(float amount) {
  // NaN passes through std::clamp unchanged, so it has to be stopped first.
  if (std::isnan(amount)) {
    Log::Warning("Image.fillAmount ignored NaN on " + gameObject().name());
    return;
  }
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

bool Image::FillCovers(Vector2 p) const {
  if (type != Type::Filled) return true;
  if (fillAmount_ <= 0) return false;
  if (fillAmount_ >= 1) return true;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      return fillOrigin == Right ? p.x >= 1 - fillAmount_ : p.x <= fillAmount_;
    case FillMethod::Vertical:
      return fillOrigin == Top ? p.y >= 1 - fillAmount_ : p.y <= fillAmount_;
    case FillMethod::Radial360: {
      Vector2 d{p.x - 0.5f, p.y - 0.5f};
      // The exact center has no angle, so any partial fill covers it.
      if (d.SqrMagnitude() == 0) return true;
      static constexpr float kOriginAngle[] = {-90, 0, 90, 180};  // bottom, right, top, left
      float origin = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
      float angle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
      // Degrees swept from the origin in the fill direction.
      float swept = fillClockwise ? origin - angle : angle - origin;
      // Brings the angle into 0..360, also when it was negative. From the top (90) clockwise, a
      // point at the left (180) gives -90, then 270, so it is covered from a fill amount of about
      // 0.75.
      swept = std::fmod(std::fmod(swept, 360.0f) + 360.0f, 360.0f);
      return swept <= fillAmount_ * 360.0f;
    }
  }
  return true;
}

}  // namespace engine
