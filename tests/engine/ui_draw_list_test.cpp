/*
 * Checks the flat list of quads that UiDrawList::Build makes from the scene: which graphics get
 * in, in what order, and with which corners, colours, fills and clips. A test sets up objects
 * through UiFixture, calls Build and reads the returned items; after a change it calls Build
 * again, because an earlier list does not follow the scene. Corners are in screen pixels with y
 * pointing up, so the expected numbers are canvas units times the canvas scale. Some tests compare
 * an item with worldRect or Raycast as well, since what is drawn and what is hit must stay in
 * step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/WorldText.h"
#include "engine/render/Camera.h"
#include "engine/math/Mathf.h"
#include <cmath>
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Keeps the list's own order, so comparing the result checks both which objects are drawn and what
// covers what.
std::vector<std::string> Names(const UiDrawList& list) {
  std::vector<std::string> out;
  for (const UiDrawItem& item : list.items) out.push_back(item.objectName);
  return out;
}

// Corners 0 and 2 are diagonal opposites, so their minimum and maximum span the quad whichever way
// round it is. This holds for upright quads; a rotated one would need all four corners.
Rect Bounds(const std::array<Vector2, 4>& c) {
  return Rect::MinMax({std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y)},
                      {std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)});
}

// Returns the first match, or null when nothing of that name is drawn. The pointer leads into the
// list's own items, so call it on a list kept in a variable, not on the temporary that Build
// returns.
const UiDrawItem* Find(const UiDrawList& list, const std::string& name) {
  for (const UiDrawItem& item : list.items)
    if (item.objectName == name) return &item;
  return nullptr;
}

}  // namespace

// "over" is created first but drawn last, because its canvas has order 5 against 1; with order 0
// it moves to the front. Within a canvas the walk goes depth first: "child" comes straight after
// "parent" and before "sibling". The other five graphics each have a different reason to be left
// out.
TEST(UiDrawListTest, DrawOrderFollowsCanvasOrderAndHierarchyAndSkipsHiddenGraphics) {
  UiFixture ui;
  GameObject* topRoot = CreateUIObject("TopCanvas");
  topRoot->AddComponent<Canvas>()->set_sortingOrder(5);
  ui.canvas->set_sortingOrder(1);
  auto* over = ui.Make<Image>("over", {0, 0}, {10, 10}, &topRoot->transform());
  auto* parent = ui.Make<Image>("parent", {0, 0}, {100, 100});
  ui.Make<Image>("child", {0, 0}, {50, 50}, &parent->transform());
  ui.Make<Image>("sibling", {0, 0}, {50, 50});
  ui.Make<Image>("disabled", {0, 0}, {50, 50})->set_enabled(false);
  ui.Make<Image>("inactive", {0, 0}, {50, 50})->gameObject().SetActive(false);
  ui.Make<Image>("clear", {0, 0}, {50, 50})->set_color(Color::clear());
  auto* empty = ui.Make<Image>("empty fill", {0, 0}, {50, 50});
  // The fill amount counts only for the Filled type, so the type is set as well to make an amount
  // of 0 leave nothing to draw.
  empty->type = Image::Type::Filled;
  empty->set_fillAmount(0);
  ui.Make<Text>("no text", {0, 0}, {50, 50});
  (void)over;

  EXPECT_EQ(Names(UiDrawList::Build()),
            (std::vector<std::string>{"parent", "child", "sibling", "over"}));
  topRoot->GetComponent<Canvas>()->set_sortingOrder(0);
  EXPECT_EQ(Names(UiDrawList::Build()).front(), "over");
}

// No frame runs between the resolution change and Build, so the new canvas scale has to reach the
// quads without one.
TEST(UiDrawListTest, QuadsAreScreenPixelsOfTheScaledCanvas) {
  UiFixture ui;
  Screen::SetResolution(540, 960);  // half the reference: the canvas scales by 0.5
  auto* image = ui.Make<Image>("image", {100, -200}, {200, 100});
  UiDrawList list = UiDrawList::Build();
  EXPECT_EQ(list.screenWidth, 540);
  EXPECT_EQ(list.screenHeight, 960);
  ASSERT_EQ(list.items.size(), 1u);
  const UiDrawItem& item = list.items[0];
  EXPECT_EQ(item.kind, UiDrawItem::Kind::Solid);
  // Centre (270 + 50, 480 - 100), half size 50 x 25.
  const Vector2 expected[] = {{270, 355}, {270, 405}, {370, 405}, {370, 355}};
  // The corner order is part of the contract: bottom left, top left, top right, bottom right.
  // Other tests rely on it when they read corner 1 as the top left and corners 0 and 2 as
  // opposites.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(item.corners[i].x, expected[i].x, 1e-3f) << i;
    EXPECT_NEAR(item.corners[i].y, expected[i].y, 1e-3f) << i;
  }
  // The same rectangle the hit-test uses.
  Rect hit = image->rectTransform().worldRect();
  EXPECT_NEAR(hit.xMin(), item.corners[0].x, 1e-3f);
  EXPECT_NEAR(hit.yMax(), item.corners[2].y, 1e-3f);
}

// The image's own alpha is multiplied by that of the groups above it: 0.8 * 0.5 * 0.5 = 0.2.
TEST(UiDrawListTest, CanvasGroupsMultiplyAlphaUpToAnIgnoringGroup) {
  UiFixture ui;
  GameObject* outer = CreateUIObject("outer", &ui.root());
  outer->AddComponent<CanvasGroup>()->set_alpha(0.5f);
  GameObject* inner = CreateUIObject("inner", &outer->transform());
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  innerGroup->set_alpha(0.5f);
  auto* image = ui.Make<Image>("image", {0, 0}, {10, 10}, &inner->transform());
  image->set_color({1, 0, 0, 0.8f});
  EXPECT_FLOAT_EQ(UiDrawList::Build().items.at(0).color.a, 0.2f);
  // The walk up now stops after the inner group, so the outer 0.5 drops out: 0.8 * 0.5 = 0.4.
  innerGroup->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(UiDrawList::Build().items.at(0).color.a, 0.4f);
  // A disabled group adds neither its alpha nor its ignore flag. The inner 0.5 goes and the outer
  // 0.5 counts again, which gives 0.4 by the other route.
  innerGroup->set_enabled(false);
  EXPECT_FLOAT_EQ(UiDrawList::Build().items.at(0).color.a, 0.4f);
  // This reaches the image only because the inner group is disabled; an enabled one that ignores
  // its parents would shield it from the outer alpha.
  outer->GetComponent<CanvasGroup>()->set_alpha(0);
  EXPECT_TRUE(UiDrawList::Build().items.empty()) << "invisible, though it may still take input";
}

// The kind of an item follows from what the graphic refers to: a sprite gives Sprite, a texture
// gives Texture, and neither gives Solid. The fill is separate from the kind, so the ring without
// a sprite is Solid and still carries one.
TEST(UiDrawListTest, ImagesCarryTheirSpriteFillAndTexture) {
  UiFixture ui;
  auto* icon = ui.Make<Image>("icon", {0, 0}, {64, 64});
  icon->sprite = Sprite{"flag", "Korvane/Flags/Flag_DE", Rect(0, 0, 32, 16), {0.5f, 0.5f}};
  auto* ring = ui.Make<Image>("ring", {0, 0}, {64, 64});
  ring->type = Image::Type::Filled;
  ring->fillMethod = Image::FillMethod::Vertical;
  ring->fillOrigin = Image::Top;
  ring->set_fillAmount(0.25f);
  auto* preview = ui.Make<RawImage>("preview", {0, 0}, {64, 64});
  RenderTexture texture(128, 128);
  preview->texture = &texture;
  // Shows the middle half of the texture's width, from 0.25 to 0.75, at full height.
  preview->uvRect = Rect(0.25f, 0, 0.5f, 1);
  ui.Make<RawImage>("blank", {0, 0}, {64, 64});

  UiDrawList list = UiDrawList::Build();
  const UiDrawItem* a = Find(list, "icon");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->kind, UiDrawItem::Kind::Sprite);
  EXPECT_EQ(a->texturePath, "Korvane/Flags/Flag_DE");
  EXPECT_EQ(a->spriteRect, Rect(0, 0, 32, 16));
  EXPECT_FALSE(a->fill.active);
  const UiDrawItem* b = Find(list, "ring");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->kind, UiDrawItem::Kind::Solid);
  EXPECT_TRUE(b->fill.active);
  EXPECT_EQ(b->fill.method, Image::FillMethod::Vertical);
  EXPECT_EQ(b->fill.origin, Image::Top);
  EXPECT_FLOAT_EQ(b->fill.amount, 0.25f);
  const UiDrawItem* c = Find(list, "preview");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->kind, UiDrawItem::Kind::Texture);
  // The item points at the caller's texture itself, so the texture has to live for as long as the
  // list is used.
  EXPECT_EQ(c->texture, &texture);
  EXPECT_EQ(c->uvRect, Rect(0.25f, 0, 0.5f, 1));
  const UiDrawItem* d = Find(list, "blank");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->kind, UiDrawItem::Kind::Solid) << "a raw image without texture is a white quad";
}

TEST(UiDrawListTest, TextIsOneQuadPerLineAtTheScreenFontSize) {
  UiFixture ui;
  Screen::SetResolution(540, 960);  // canvas scale 0.5
  // Headless metrics: 20 units per narrow character and 40 per Chinese one at size 40.
  auto* label = ui.Make<Text>("label", {0, 0}, {180, 200});
  label->set_fontSize(40);
  label->set_color(Color::green());
  // The first line has ten characters, 200 units against a width of 180, so it breaks at its
  // second space and that space is dropped. The line feed then starts the third line, and the bold
  // tags count neither as text nor as width.
  label->set_text("ab cd efgh\n<b>开始</b>");
  UiDrawList list = UiDrawList::Build();
  ASSERT_EQ(list.items.size(), 3u);
  const char* lines[] = {"ab cd", "efgh", "开始"};
  const float widths[] = {5 * 20, 4 * 20, 2 * 40};
  for (int i = 0; i < 3; ++i) {
    const UiDrawItem& item = list.items[static_cast<size_t>(i)];
    EXPECT_EQ(item.kind, UiDrawItem::Kind::TextLine);
    EXPECT_EQ(item.text, lines[i]);
    // Font size 40 times the canvas scale of 0.5.
    EXPECT_EQ(item.pixelSize, 20);
    EXPECT_EQ(item.color, Color::green());
    // On screen the three lines are 50, 40 and 40 pixels wide, measured without the wrapped space
    // or the tags.
    EXPECT_NEAR(item.corners[2].x - item.corners[0].x, widths[i] * 0.5f, 1e-3f) << lines[i];
    // Lines of 48 units from the top of the rectangle (screen y 480 + 50), the first wrapped at its space.
    EXPECT_NEAR(item.corners[1].y, 530 - 24.0f * static_cast<float>(i), 1e-3f) << lines[i];
  }
}

// The window covers y 860 to 1060. "edge" spans 1035 to 1085 and stays in the list with a clip,
// while "outside" starts at 1335 and is dropped altogether. "free" has the same rectangle as
// "outside" but is no child of the window, so the mask does not touch it.
TEST(UiDrawListTest, RectMaskClipsDrawingAndHitsToItsRectangle) {
  UiFixture ui;
  auto* window = ui.Make<Image>("window", {0, 0}, {200, 200});
  window->gameObject().AddComponent<RectMask2D>();
  ui.Make<Image>("inside", {0, 0}, {50, 50}, &window->transform());
  auto* edge = ui.Make<Image>("edge", {0, 100}, {50, 50}, &window->transform());
  ui.Make<Image>("outside", {0, 400}, {50, 50}, &window->transform());
  ui.Make<Image>("free", {0, 400}, {50, 50});

  UiDrawList list = UiDrawList::Build();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"window", "inside", "edge", "free"}));
  const UiDrawItem* e = Find(list, "edge");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->clipped);
  EXPECT_EQ(e->clip, window->rectTransform().worldRect());
  EXPECT_FALSE(Find(list, "free")->clipped);
  // The part of the edge row above the window is neither drawn nor hit.
  Vector2 centre = window->rectTransform().worldRect().center();
  // Both points lie within the edge image's own rectangle, at y 1050 and 1070. Only the second is
  // above the window's top at 1060, so the mask alone makes the difference.
  EXPECT_TRUE(edge->Raycast(centre + Vector2{0, 90}));
  EXPECT_FALSE(edge->Raycast(centre + Vector2{0, 110}));
}

// World labels come before the canvas items in the list, so "price" precedes "panel" although the
// panel was created first.
TEST(UiDrawListTest, WorldLabelsFaceTheScreenWhereTheTopCameraSeesThemUnderTheCanvases) {
  UiFixture ui;
  ui.Make<Image>("panel", {0, 0}, {50, 50});
  GameObject* camGo = GameObject::Create("cam");
  camGo->transform().set_position({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  GameObject* low = GameObject::Create("low");
  low->AddComponent<Camera>()->depth = -5;  // drawn first, covered by `cam`
  low->transform().set_position({2, 0, -10});
  GameObject* labelGo = GameObject::Create("price");
  auto* label = labelGo->AddComponent<WorldText>();
  label->set_text("500");
  label->characterSize = 1;
  ui.runner.Frame();

  UiDrawList list = UiDrawList::Build();
  ASSERT_EQ(Names(list), (std::vector<std::string>{"price", "panel"}));
  const UiDrawItem& text = list.items.front();
  EXPECT_EQ(text.kind, UiDrawItem::Kind::TextLine);
  EXPECT_EQ(text.text, "500");
  Rect box = Bounds(text.corners);
  // The viewport point runs from 0 to 1 across the screen, so it is multiplied by the resolution
  // to compare it with pixels.
  Vector3 vp = cam->WorldToViewportPoint({0, 0, 0});
  EXPECT_NEAR(box.center().x, vp.x * 1080, 1.0f);
  EXPECT_NEAR(box.center().y, vp.y * 1920, 1.0f);
  // One world unit at 10 units' distance under a 60 degree view of 1920 pixels.
  float expected = 1920 / (2 * 10 * std::tan(30 * Mathf::Deg2Rad));
  // With a character size of 1 the line is one world unit high, here about 166 pixels.
  EXPECT_NEAR(box.height, expected, 2.0f);

  labelGo->transform().set_position({0, 0, -20});  // behind the camera
  EXPECT_EQ(Names(UiDrawList::Build()), (std::vector<std::string>{"panel"}));
  labelGo->transform().set_position({0, 0, 0});
  // Clears bit 5, so this camera skips layer 5 and the label falls to the next camera that sees
  // it.
  cam->cullingMask = ~(1u << 5);
  labelGo->set_layer(5);  // only the low camera sees it now
  ASSERT_EQ(Names(UiDrawList::Build()).size(), 2u);
  // The low camera stands at x 2, so the label appears two units left of the middle, near 540 - 2
  // * 166 = 208. Placed by the other camera it would be at 540.
  EXPECT_LT(Bounds(UiDrawList::Build().items.front().corners).center().x, 500) << "placed by the low camera";
}
