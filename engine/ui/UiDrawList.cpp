/*
 * Flattens world labels and canvases into one list of screen quads in painting order. Build adds
 * the labels, then Collect walks each canvas and hands its graphics to AddGraphic with the clip
 * gathered from the masks above them. Text graphics and world labels both end in AddLines, which
 * turns laid-out characters into one quad per line. Items are only ever appended, so the order of
 * the walk decides what covers what.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Multiplies the alphas of the enabled groups from the object up to the root: 0.5 inside 0.5 gives
// 0.25.
float GroupAlpha(const GameObject& object) {
  float alpha = 1.0f;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      alpha *= group->alpha();
      // The walk stops only after this object's groups are all counted, so a group that ignores
      // its parents still applies its own alpha.
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return alpha;
}

// World x and y are taken directly as screen pixels and z is dropped, so the canvas transforms
// must already map to pixels.
Vector2 ToScreen(const Transform& t, float x, float y) {
  Vector3 p = t.TransformPoint({x, y, 0});
  return {p.x, p.y};
}

std::array<Vector2, 4> Corners(const Transform& t, const Rect& r) {
  return {ToScreen(t, r.xMin(), r.yMin()), ToScreen(t, r.xMin(), r.yMax()),
          ToScreen(t, r.xMax(), r.yMax()), ToScreen(t, r.xMax(), r.yMin())};
}

// The upright box around the corners. For a rotated quad it is larger than the quad, so an overlap
// test may keep a quad that does not show but does not drop one that does.
Rect Bounds(const std::array<Vector2, 4>& corners) {
  Vector2 lo = corners[0], hi = corners[0];
  for (const Vector2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return Rect::MinMax(lo, hi);
}

// One quad per run of characters on the same line; line breaks and wrapped spaces have
// empty boxes and split nothing. `corners` maps a layout rectangle to the screen.
template <class ToCorners>
void AddLines(const std::u32string& visible, const TextLayout& layout, int pixelSize, const ToCorners& corners,
              const UiDrawItem& base, std::vector<UiDrawItem>& out) {
  size_t i = 0;
  while (i < visible.size()) {
    const Rect& first = layout.boxes[i];
    if (first.height <= 0) {
      ++i;
      continue;
    }
    // The exact comparison of y works because TextLayout::Build gives every box of a line the same
    // computed y.
    size_t end = i;
    while (end < visible.size() && layout.boxes[end].height > 0 && layout.boxes[end].y == first.y) ++end;
    std::u32string line = visible.substr(i, end - i);
    // Trailing spaces add nothing visible.
    while (!line.empty() && line.back() == U' ') line.pop_back();
    // A line of spaces alone ends where it starts and gets no quad.
    float xMax = line.empty() ? first.x : layout.boxes[i + line.size() - 1].xMax();
    if (xMax > first.x) {
      UiDrawItem item = base;
      item.kind = UiDrawItem::Kind::TextLine;
      item.corners = corners(Rect(first.x, first.y, xMax - first.x, first.height));
      item.text = EncodeUtf8(line);
      item.pixelSize = pixelSize;
      // Tested again for each line, since a text that is partly inside the clip can have lines
      // wholly outside it.
      if (!item.clipped || item.clip.Overlaps(Bounds(item.corners))) out.push_back(std::move(item));
    }
    // Moves on by the untrimmed run, or the trailing spaces would be read again as a new run.
    i = end;
  }
}

void AddTextLines(const Text& text, UiDrawItem base, std::vector<UiDrawItem>& out) {
  const std::u32string& visible = text.visibleText();
  if (visible.empty()) return;
  TextLayout layout = text.Layout();
  const Transform& t = text.transform();
  // Pixels per UI unit, so glyphs are rendered at the size they appear on screen.
  float scale = t.TransformVector({0, 1, 0}).Magnitude();
  // Font size 14 at scale 2 gives 28 pixels. The layout itself stays in local units and is scaled
  // by Corners.
  int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * scale));
  if (!(scale > 0) || pixelSize < 1) return;
  AddLines(visible, layout, pixelSize, [&t](const Rect& r) { return Corners(t, r); }, base, out);
}

// The camera drawn last onto the screen among those that see `layer`.
const Camera* TopScreenCamera(int layer) {
  const Camera* best = nullptr;
  for (const Camera* c : Runtime::Current().Service<RenderSystem>().cameras()) {
    // Cameras that render to a texture are passed over. The & 31 keeps the shift within the 32-bit
    // mask.
    if (c->targetTexture || !(c->cullingMask & (1u << (layer & 31)))) continue;
    // With equal depths the later camera in the list wins.
    if (!best || c->depth >= best->depth) best = c;
  }
  return best;
}

void AddWorldText(const WorldText& label, std::vector<UiDrawItem>& out) {
  if (label.text().empty() || !label.isActiveAndEnabled() || !(label.color.a > 0)) return;
  const Camera* camera = TopScreenCamera(label.gameObject().layer());
  if (!camera) return;
  auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  Vector3 at = label.transform().position();
  Vector3 vp = camera->WorldToViewportPoint(at);
  // Drops labels that are not beyond the near plane; written negated, the test drops NaN too.
  if (!(vp.z > camera->nearClipPlane)) return;
  Vector3 up = camera->transform().rotation() * Vector3::up();
  // Projecting a second point, characterSize along the camera's up, gives the line height in
  // pixels at the label's distance.
  Vector3 top = camera->WorldToViewportPoint(at + up * label.characterSize);
  float pixels = Vector2{(top.x - vp.x) * w, (top.y - vp.y) * h}.Magnitude();
  // The finite check has to come before lround, which gives no meaningful result for NaN or
  // infinity.
  if (!std::isfinite(pixels) || pixels < static_cast<float>(std::max(label.minPixelSize, 1)) || pixels > 4096) return;
  // The layout's font size is the line height over the line spacing of the metrics.
  const FontMetrics& metrics = Runtime::Current().Service<FontMetrics>();
  // A line of 24 pixels with 1.2 line height per size gives size 20. The floor of 0.1 keeps the
  // divisor above zero.
  int pixelSize = static_cast<int>(std::lround(pixels / std::max(metrics.lineHeightPerSize, 0.1f)));
  if (pixelSize < 1) return;
  Vector2 centre{vp.x * w, vp.y * h};
  std::u32string visible = DecodeUtf8(label.text());
  // A square centred on the label, so MiddleCenter puts the text on that point; lines wrap only
  // past 8192 pixels.
  Rect area{centre.x - 4096, centre.y - 4096, 8192, 8192};
  TextLayout layout = TextLayout::Build(visible, area, pixelSize, TextAnchor::MiddleCenter, 1.0f, metrics);
  UiDrawItem base;
  base.color = label.color;
  base.objectName = label.gameObject().name();
  AddLines(visible, layout, pixelSize,
           [](const Rect& r) {
             // This layout is already in screen pixels, so no transform is applied.
             return std::array<Vector2, 4>{Vector2{r.xMin(), r.yMin()}, Vector2{r.xMin(), r.yMax()},
                                           Vector2{r.xMax(), r.yMax()}, Vector2{r.xMax(), r.yMin()}};
           },
           base, out);
}

void AddGraphic(Graphic& g, const std::optional<Rect>& clip, std::vector<UiDrawItem>& out) {
  if (!g.enabled()) return;
  UiDrawItem item;
  if (clip) {
    item.clipped = true;
    item.clip = *clip;
  }
  item.color = g.color();
  item.color.a *= GroupAlpha(g.gameObject());
  // Checked before any layout work, and after the group alpha, so a faded-out group leaves no
  // items.
  if (!(item.color.a > 0)) return;
  item.objectName = g.gameObject().name();
  const Transform& t = g.transform();
  item.corners = Corners(t, g.rectTransform().rect());
  // Decided by the graphic's rectangle alone, before text lines or particles are placed.
  if (clip && !clip->Overlaps(Bounds(item.corners))) return;
  if (auto* text = dynamic_cast<Text*>(&g)) {
    AddTextLines(*text, std::move(item), out);
  } else if (auto* image = dynamic_cast<Image*>(&g)) {
    if (image->type == Image::Type::Filled) {
      if (image->fillAmount() <= 0) return;
      item.fill = {true, image->fillMethod, image->fillOrigin, image->fillClockwise, image->fillAmount()};
    }
    // Without a sprite the item stays Solid and is drawn as a plain coloured quad; a raw image
    // without a texture does the same.
    if (image->sprite) {
      item.kind = UiDrawItem::Kind::Sprite;
      item.texturePath = image->sprite->texturePath;
      item.spriteRect = image->sprite->rect;
    }
    out.push_back(std::move(item));
  } else if (auto* fx = dynamic_cast<UiParticles*>(&g)) {
    // One quad per particle, fading over its life; the rectangle itself draws nothing.
    const Vector2 centre = g.rectTransform().rect().center();
    for (const UiParticles::Particle& p : fx->particles()) {
      // The copy carries the clip, colour and object name to every particle.
      UiDrawItem quad = item;
      const float half = p.size * 0.5f;
      quad.corners = Corners(t, Rect{centre.x + p.position.x - half, centre.y + p.position.y - half, p.size, p.size});
      // A particle halfway through its life is drawn at half the graphic's alpha.
      quad.color.a *= std::clamp(1.0f - p.age / p.life, 0.0f, 1.0f);
      if (quad.color.a > 0) out.push_back(std::move(quad));
    }
  } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
    if (raw->texture) {
      item.kind = UiDrawItem::Kind::Texture;
      item.texture = raw->texture;
      item.uvRect = raw->uvRect;
    }
    out.push_back(std::move(item));
  }
}

// The clip is passed by value, so a mask narrows its own subtree and leaves siblings alone.
void Collect(Transform& t, std::optional<Rect> clip, std::vector<UiDrawItem>& out) {
  GameObject& object = t.gameObject();
  if (!object.activeInHierarchy() || object.isDestroying()) return;
  // A disabled nested canvas hides everything below it as well.
  if (auto* nested = object.GetComponent<Canvas>(); nested && !nested->enabled()) return;
  // Masks are read before the graphics, so a mask also clips graphics on its own object; nested
  // masks leave their intersection.
  for (RectMask2D* mask : object.GetComponents<RectMask2D>())
    if (mask->enabled()) clip = clip ? Intersect(*clip, mask->ScreenRect()) : mask->ScreenRect();
  // Own graphics go in before the children, which therefore paint over them.
  for (Graphic* g : object.GetComponents<Graphic>()) AddGraphic(*g, clip, out);
  for (Transform* child : t.children()) Collect(*child, clip, out);
}

}  // namespace

UiDrawList UiDrawList::Build() {
  UiDrawList list;
  list.screenWidth = Screen::width();
  list.screenHeight = Screen::height();
  for (const WorldText* label : Runtime::Current().Service<WorldTextRegistry>().labels) AddWorldText(*label, list.items);
  std::vector<Canvas*> canvases = Canvas::ActiveRootCanvases();  // topmost first
  // Walked in reverse, so the topmost canvas is appended last and covers the others.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) Collect((*it)->transform(), std::nullopt, list.items);
  return list;
}

}  // namespace engine
