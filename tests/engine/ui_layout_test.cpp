/*
 * Checks the arithmetic that turns anchors, offsets, pivots and the canvas scale into rectangles,
 * and how Screen and CanvasScaler settings feed into it. Tests change a setting and read the
 * rectangles back straight away, without running a frame, so layout has to be current whenever it
 * is asked for. worldRect is in screen pixels from the bottom left, while rect is in local units
 * measured from the object's own pivot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/testing/LogCapture.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

}  // namespace

TEST(UiLayoutTest, AnchoredRectsFollowAResizedScreen) {
  UiFixture ui;
  auto& panel = *CreateUIObject("Panel", &ui.root())->GetComponent<RectTransform>();
  panel.set_anchorMin({0, 0});
  panel.set_anchorMax({1, 1});
  panel.set_offsetMin({10, 20});
  panel.set_offsetMax({-10, -20});
  auto& corner = *CreateUIObject("Corner", &panel.transform())->GetComponent<RectTransform>();
  corner.set_anchorMin({1, 1});
  corner.set_anchorMax({1, 1});
  // With anchor and pivot both in the top right corner, the position is the gap between the two
  // corners: 20 units from the panel's right edge and 30 from its top.
  corner.set_pivot({1, 1});
  corner.set_sizeDelta({100, 50});
  corner.set_anchoredPosition({-20, -30});

  ExpectRect(panel.worldRect(), 10, 20, 1060, 1880);
  ExpectRect(corner.worldRect(), 1070 - 20 - 100, 1900 - 30 - 50, 100, 50);

  // Half as wide: the scaler halves the scale, the canvas stays 1080 units wide and taller.
  Screen::SetResolution(540, 1200);
  EXPECT_NEAR(ui.canvas->scaleFactor(), 0.5f, 1e-6f);
  // The pivot is in the middle, so the rectangle starts at minus half the size: 540 / 0.5 = 1080
  // wide and 1200 / 0.5 = 2400 high.
  ExpectRect(ui.canvas->rectTransform().rect(), -540, -1200, 1080, 2400);
  ExpectRect(panel.worldRect(), 5, 10, 530, 1180);
  ExpectRect(corner.worldRect(), 535 - 10 - 50, 1190 - 15 - 25, 50, 25);
  EXPECT_EQ(corner.anchoredPosition(), (Vector2{-20, -30}));
  // The corner now spans x 475 to 525 and y 1150 to 1175, so only the first point is inside.
  EXPECT_TRUE(corner.ContainsScreenPoint({500, 1170}));
  EXPECT_FALSE(corner.ContainsScreenPoint({400, 1170}));
}

// The width ratio is 1080 / 1080 = 1 and the height ratio 2400 / 1920 = 1.25. Matching halfway
// gives their geometric mean, about 1.118; Expand takes the smaller ratio and Shrink the larger.
TEST(UiLayoutTest, ScaleFactorByMatchMode) {
  UiFixture ui;
  Screen::SetResolution(1080, 2400);
  struct Case {
    CanvasScaler::ScreenMatchMode mode;
    float match, expected;
  } cases[] = {
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.25f},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(1.25f)},
      {CanvasScaler::ScreenMatchMode::Expand, 0.0f, 1.0f},
      {CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 1.25f},
  };
  for (const Case& c : cases) {
    ui.scaler->set_screenMatchMode(c.mode);
    ui.scaler->set_matchWidthOrHeight(c.match);
    EXPECT_NEAR(ui.canvas->scaleFactor(), c.expected, 1e-5f) << static_cast<int>(c.mode) << " " << c.match;
    Vector2 size = ui.canvas->rectTransform().rect().size();
    // The canvas size is the screen divided by the scale: at 1.25 it is 864 by 1920 units.
    EXPECT_NEAR(size.x, 1080 / c.expected, 1e-2f);
    EXPECT_NEAR(size.y, 2400 / c.expected, 1e-2f);
  }
  ui.scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
  ui.scaler->set_scaleFactor(2);
  EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 2.0f);
  // Without an active scaler the canvas falls back to one unit per pixel.
  ui.scaler->set_enabled(false);
  EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 1.0f);
  ExpectRect(ui.canvas->rectTransform().worldRect(), 0, 0, 1080, 2400);
}

TEST(UiLayoutTest, BadSizesAreRefusedWithALogLine) {
  UiFixture ui;
  engine::testing::LogCapture cap;
  ui.scaler->set_referenceResolution({0, 1920});
  // Had the NaN been stored, the scale factor would no longer come out as 1 below.
  ui.scaler->set_matchWidthOrHeight(std::numeric_limits<float>::quiet_NaN());
  Screen::SetResolution(0, 100);
  EXPECT_EQ(ui.scaler->referenceResolution(), (Vector2{1080, 1920}));
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "referenceResolution must be positive"));
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "SetResolution ignored a size of 0x100"));
  EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 1.0f);
}

TEST(UiLayoutTest, OffsetsSizesPivotAndDirectPositionsAgree) {
  UiFixture ui;
  auto& rt = *CreateUIObject("Box", &ui.root())->GetComponent<RectTransform>();
  rt.set_sizeDelta({200, 100});
  rt.set_anchoredPosition({50, 40});
  // The offsets are the position minus and plus half the size: 50 - 100 = -50 and 40 - 50 = -10,
  // then 150 and 90.
  EXPECT_EQ(rt.offsetMin(), (Vector2{-50, -10}));
  EXPECT_EQ(rt.offsetMax(), (Vector2{150, 90}));

  // A pivot change keeps the anchored position, so the rectangle moves.
  rt.set_pivot({0, 0});
  EXPECT_EQ(rt.anchoredPosition(), (Vector2{50, 40}));
  ExpectRect(rt.worldRect(), 540 + 50, 960 + 40, 200, 100);

  // Code that moves the Transform directly is seen by the layout.
  rt.transform().set_localPosition({0, -482, 0});
  EXPECT_EQ(rt.anchoredPosition(), (Vector2{0, -482}));

  // A stretched child keeps its margins when its parent's size changes.
  auto& child = *CreateUIObject("Fill", &rt.transform())->GetComponent<RectTransform>();
  child.set_anchorMin({0, 0});
  child.set_anchorMax({1, 1});
  child.set_sizeDelta({-20, -20});
  child.set_anchoredPosition({0, 0});
  // The child's anchors span its parent, so its size is the parent's minus 20: 180 by 924. That
  // leaves 10 on each side, whatever the parent's height.
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 944);
  EXPECT_FLOAT_EQ(rt.rect().height, 944);
  ExpectRect(child.rect(), -90, -462, 180, 924);
  Rect parent = rt.worldRect(), inner = child.worldRect();
  EXPECT_NEAR(inner.x - parent.x, 10, 1e-3f);
  EXPECT_NEAR(parent.yMax() - inner.yMax(), 10, 1e-3f);

  child.set_offsetMin({5, 5});
  child.set_offsetMax({-5, -5});
  // Margins of 5 make the size 200 - 10 by 944 - 10, again centred on the pivot.
  ExpectRect(child.rect(), -95, -467, 190, 934);
}

TEST(UiLayoutTest, SafeAreaIsTheScreenUnlessSet) {
  UiFixture ui;
  ExpectRect(Screen::safeArea(), 0, 0, 1080, 1920);
  Screen::SetSafeArea(Rect{0, 0, 1080, 1820});
  // An area set by hand stays as it is when the resolution changes; it is not stretched to the new
  // height.
  Screen::SetResolution(1080, 2400);
  ExpectRect(Screen::safeArea(), 0, 0, 1080, 1820);
  float nan = std::numeric_limits<float>::quiet_NaN();
  Screen::SetSafeArea(Rect{nan, 0, nan, 0});
  EXPECT_TRUE(std::isnan(Screen::safeArea().x)) << "a device that does not know yet";
  // Clearing the override makes the area follow the screen again. It also keeps the override out
  // of later tests, as the fixture resets only the resolution.
  Screen::SetSafeArea(std::nullopt);
  ExpectRect(Screen::safeArea(), 0, 0, 1080, 2400);
}
