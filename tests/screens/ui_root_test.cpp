// The UI root's measures of the canvas and the safe area, and the canvas-width stretcher.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "screens/UIRoot.h"

namespace {

using Korvane::UIRoot;
// Checks how the UI root measures a tall phone: canvas size, ratios and the safe area in canvas
// units, with the origin at the centre. Make builds a root with a canvas and a scaler; no measure
// exists until a frame has ended, so the tests set their input first and then run frames. A NaN
// edge stands for a safe area that is not known yet, which the root keeps asking for over several
// frames.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class UIRootTest : public ::testing::Test {
 protected:
  // A 1080 x 2400 phone against the 1080 x 1920 design, matched on width.
  UIRoot* Make(std::optional<engine::Rect> safeArea) {
    engine::Screen::SetResolution(1080, 2400);
    engine::Screen::SetSafeArea(safeArea);
    engine::GameObject* root = engine::CreateUIObject("UIRoot");
    root->AddComponent<engine::Canvas>();
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution({1080, 1920});
    // 0 matches on width alone: 1080 over 1080 is a scale of 1, so the canvas is 1080 x 2400 units
    // and one pixel is one unit.
    scaler->set_matchWidthOrHeight(0);
    return root->AddComponent<UIRoot>();
  }
  static void ExpectRect(const engine::Rect& r, float x0, float y0, float x1, float y1) {
    EXPECT_NEAR(r.xMin(), x0, 1e-3f);
    EXPECT_NEAR(r.yMin(), y0, 1e-3f);
    EXPECT_NEAR(r.xMax(), x1, 1e-3f);
    EXPECT_NEAR(r.yMax(), y1, 1e-3f);
  }
  engine::testing::Runner runner;
};

TEST_F(UIRootTest, ANotchedScreenGivesTheSafeAreaInCanvasUnits) {
  UIRoot* ui = Make(engine::Rect(0, 0, 1080, 2300));
  EXPECT_EQ(ui->CanvasSize().x, 0) << "nothing is measured before the first frame ends";
  EXPECT_EQ(ui->UIPosToScreenPos({10, 10}), (engine::Vector2{0, 0}));
  runner.Frame();
  EXPECT_NEAR(ui->CanvasSize().x, 1080, 1e-3f);
  EXPECT_NEAR(ui->CanvasSize().y, 2400, 1e-3f);
  EXPECT_NEAR(ui->CanvasRatio(), 2400.0f / 1080.0f, 1e-5f);
  EXPECT_NEAR(ui->StandardCanvasRatio(), 1920.0f / 1080.0f, 1e-5f);
  EXPECT_NEAR(ui->UIHeightLerpRate(), 1, 1e-5f);
  EXPECT_NEAR(ui->UISpecialScale(), 1, 1e-5f);
  ExpectRect(ui->UIRect(), -540, -1200, 540, 1200);
  // Pixels are counted from the bottom left, canvas units from the centre: the top edge at 2300
  // becomes 2300 - 1200 = 1100, which leaves 100 under the top of 1200.
  ExpectRect(ui->CanvasSafeArea(), -540, -1200, 540, 1100);
  EXPECT_NEAR(ui->CanvasSafeAreaTopDist(), 100, 1e-3f);
  for (engine::Vector2 p : {engine::Vector2{0, 0}, engine::Vector2{-333.5f, 812.25f}, engine::Vector2{540, -1200}}) {
    engine::Vector2 back = ui->ScreenPosToUIPos(ui->UIPosToScreenPos(p));
    EXPECT_NEAR(back.x, p.x, 1e-2f);
    EXPECT_NEAR(back.y, p.y, 1e-2f);
  }
  EXPECT_EQ(UIRoot::Instance(), ui);
}

TEST_F(UIRootTest, ASafeAreaLearnedLateIsConvertedThenAndOneNeverLearnedKeepsTheCanvas) {
  UIRoot* ui = Make(engine::Rect(kNaN, 0, kNaN, 2400));
  runner.Frames(4);
  ExpectRect(ui->CanvasSafeArea(), -540, -1200, 540, 1200);
  engine::Screen::SetSafeArea(engine::Rect(0, 100, 1080, 2200));
  runner.Frame();
  ExpectRect(ui->CanvasSafeArea(), -540, -1100, 540, 1100);

  engine::testing::LogCapture log;
  // Found while it is the only object of that name, and switched off so that the second root is
  // measured alone.
  engine::GameObject::Find("UIRoot")->SetActive(false);
  UIRoot* never = Make(engine::Rect(kNaN, 0, kNaN, 2400));
  // Twelve frames are past the root's patience: it reports once, not in each frame, and keeps the
  // whole canvas.
  runner.Frames(12);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("UIRoot InitSafeArea Failed!"));
  ExpectRect(never->CanvasSafeArea(), -540, -1200, 540, 1200);
}

TEST_F(UIRootTest, AReferenceAsTallAsTheTallestDesignDividesByNothing) {
  UIRoot* ui = Make(std::nullopt);
  // Changed before the first frame, when the measures are taken. The rate must read 0, not the
  // infinity or NaN of a division by zero.
  ui->CanvasScaler()->set_referenceResolution({1080, 2400});
  runner.Frame();
  EXPECT_EQ(ui->UIHeightLerpRate(), 0);
}

TEST_F(UIRootTest, SetAsCanvasWidthTakesTheCanvasWidthOnlyUnderACanvas) {
  UIRoot* ui = Make(std::nullopt);
  engine::GameObject* bar = engine::CreateUIObject("Bar", &ui->transform());
  auto* rect = bar->GetComponent<engine::RectTransform>();
  rect->set_sizeDelta({200, 80});
  bar->AddComponent<Korvane::SetAsCanvasWidth>();
  engine::GameObject* loose = engine::CreateUIObject("Loose");
  loose->GetComponent<engine::RectTransform>()->set_sizeDelta({200, 80});
  loose->AddComponent<Korvane::SetAsCanvasWidth>();
  runner.Frame();
  // The width goes from 200 to the canvas's 1080 and the height stays; without a canvas above it,
  // the loose one keeps 200.
  EXPECT_NEAR(rect->rect().width, 1080, 1e-3f);
  EXPECT_NEAR(rect->rect().height, 80, 1e-3f);
  EXPECT_NEAR(loose->GetComponent<engine::RectTransform>()->rect().width, 200, 1e-3f);
}

}  // namespace
