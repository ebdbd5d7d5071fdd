#pragma once
// What the UI draws this frame: one quad per image, raw image and text line, in screen
// pixels (origin bottom left), back to front. Built from the canvases without any GPU, so
// tests can read it headless; the window backend only uploads and draws it.

#include <array>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

namespace engine {

class Texture;

struct UiFill {
  bool active = false;  // false: the whole quad is drawn
  Image::FillMethod method = Image::FillMethod::Radial360;
  int origin = 0;
  bool clockwise = true;
  float amount = 1.0f;
};

struct UiDrawItem {
  enum class Kind { Solid, Sprite, Texture, TextLine };
  Kind kind = Kind::Solid;
  // Bottom left, top left, top right, bottom right (as RectTransform::GetWorldCorners).
  std::array<Vector2, 4> corners;
  Color color = Color::white();  // canvas group alpha included
  // Sprite: the texture resource and the pixel rectangle in it (empty: all of it).
  std::string texturePath;
  Rect spriteRect;
  // Texture: owned by the scene, valid for this frame; uvRect picks the part shown.
  const Texture* texture = nullptr;
  Rect uvRect{0, 0, 1, 1};
  // TextLine: UTF-8 glyphs of one laid-out line, to be rendered at this pixel size.
  std::string text;
  int pixelSize = 0;
  UiFill fill;
  // Set under a RectMask2D: only this screen rectangle (pixels) of the quad shows.
  bool clipped = false;
  Rect clip;
  // The object it came from, for tests and diagnostics.
  std::string objectName;
};

struct UiDrawList {
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<UiDrawItem> items;

  // World labels first, then root canvases from the lowest sortingOrder up; inside a canvas parents before children,
  // siblings in order. Hidden, disabled, fully transparent and empty graphics are left out,
  // and so are those that a RectMask2D clips away whole.
  static UiDrawList Build();
};

}  // namespace engine
