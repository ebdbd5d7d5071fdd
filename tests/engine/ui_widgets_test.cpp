/*
 * Drives the slider, toggle, filled image and input field through their setters and through
 * simulated touches and typing. The shared pattern is to attach a listener that records values,
 * act on the widget, then compare both its state and the recorded list, since a missing or extra
 * notification counts as a failure. Touch positions are screen coordinates around the centre at
 * (540, 960), where the fixture places a widget made at {0, 0}. Several tests carry state from one
 * step to the next, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "ui_fixture.h"

using namespace engine;

TEST(UiWidgetsTest, SliderClampsAndRoundsIntoItsRange) {
  UiFixture ui;
  auto* slider = ui.Make<Slider>("slider", {0, 0}, {400, 40});
  struct Case {
    float min, max;
    bool whole;
    // Ties round to the even number: 3.5 gives 4 but 2.5 gives 2. Whole values must also lie
    // inside the range, so 0.5 in 0.5..2.5 becomes 1. With no whole number inside, as in 0.2..0.8,
    // or with the bounds reversed, the minimum wins.
    float input, expected;
  } cases[] = {
      {0, 1, false, 1.5f, 1},     {0, 1, false, -2, 0},       {0, 1, false, 0.25f, 0.25f},
      {0, 10, true, 3.4f, 3},     {0, 10, true, 3.5f, 4},     {0, 10, true, 2.5f, 2},
      {0.5f, 2.5f, true, 0.5f, 1}, {0.5f, 2.5f, true, 2.5f, 2}, {10, 0, false, 12, 10},
      {0.2f, 0.8f, true, 0.5f, 0.2f},
  };
  for (const Case& c : cases) {
    slider->SetValueWithoutNotify(0);
    // One slider serves all rows, so whole numbers go off and the minimum drops to 0 or lower
    // before the new maximum is set. Otherwise the previous row's settings would act on the value
    // halfway through.
    slider->set_wholeNumbers(false);
    slider->set_minValue(std::min(c.min, 0.0f));
    slider->set_maxValue(c.max);
    slider->set_minValue(c.min);
    slider->set_wholeNumbers(c.whole);
    slider->set_value(c.input);
    EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.min << ".." << c.max << " whole " << c.whole << " in " << c.input;
  }

  engine::testing::LogCapture cap;
  slider->set_value(std::numeric_limits<float>::quiet_NaN());
  // 0.2 is what the last table row left behind; NaN must not replace it.
  EXPECT_FLOAT_EQ(slider->value(), 0.2f);
  EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Slider.value ignored NaN"));
  slider->set_minValue(1);
  slider->set_maxValue(1);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.0f) << "an empty range divides by nothing";
}

TEST(UiWidgetsTest, SliderNotifiesOnChangeAndFollowsThePointer) {
  UiFixture ui;
  auto* slider = ui.Make<Slider>("slider", {0, 0}, {400, 40});
  slider->gameObject().AddComponent<Image>();  // the background takes the pointer
  auto* fill = CreateUIObject("fill", &slider->transform())->GetComponent<RectTransform>();
  slider->fillRect = fill;
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  // Only the first call is a change that notifies. The repeat changes nothing, and the silent
  // setter moves the fill to 0.75 without reaching the listener.
  slider->set_value(0.5f);
  slider->set_value(0.5f);
  slider->SetValueWithoutNotify(0.75f);
  EXPECT_EQ(seen, (std::vector<float>{0.5f}));
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.75f);
  slider->set_maxValue(0.6f);  // re-clamps and says so
  EXPECT_EQ(seen.back(), 0.6f);

  slider->set_maxValue(1);
  // The track runs from -200 to 200 about the centre, so a press at -100 gives (-100 + 200) / 400
  // = 0.25.
  int finger = ui.input.Press({540 - 100, 960});  // a quarter along
  EXPECT_NEAR(slider->value(), 0.25f, 1e-5f);
  ui.input.DragTo(finger, {540 + 300, 960}, 3);  // past the end
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  ui.input.Release(finger);

  slider->set_interactable(false);
  // A tap at the left end would set 0 if the slider still reacted.
  ui.input.Tap({540 - 200, 960});
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST(UiWidgetsTest, ToggleFlipsOnClickAndNotifiesOnlyOnChange) {
  UiFixture ui;
  auto* image = ui.Make<Image>("toggle", {0, 0}, {100, 100});
  auto* toggle = image->gameObject().AddComponent<Toggle>();
  // Forces a known start, so that the set_isOn(true) below is a real change whatever the default
  // is.
  toggle->SetIsOnWithoutNotify(false);
  std::vector<bool> seen;
  toggle->set_isOn(true);  // before anyone listens, as a popup sets its switches first
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  toggle->set_isOn(true);
  EXPECT_TRUE(seen.empty());
  ui.input.Tap({540, 960});
  ui.input.Tap({540, 960});
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  // Switched off while on, so a tap that got through would show as false.
  toggle->set_interactable(false);
  ui.input.Tap({540, 960});
  EXPECT_TRUE(toggle->isOn());
}

TEST(UiWidgetsTest, FilledImageCoverage) {
  UiFixture ui;
  auto* image = ui.Make<Image>("ring", {0, 0}, {100, 100});
  image->type = Image::Type::Filled;
  struct Case {
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    // Points are fractions of the image from its lower left corner. Filling 0.3 from the right
    // covers x from 0.7 up, so 0.8 is inside. Radially from the top, the bottom middle lies half a
    // turn away: 0.51 reaches it and 0.49 does not.
    Vector2 point;
    bool covered;
  } cases[] = {
      {Image::FillMethod::Horizontal, Image::Left, true, 0.3f, {0.2f, 0.5f}, true},
      {Image::FillMethod::Horizontal, Image::Left, true, 0.3f, {0.4f, 0.5f}, false},
      {Image::FillMethod::Horizontal, Image::Right, true, 0.3f, {0.8f, 0.5f}, true},
      {Image::FillMethod::Vertical, Image::Bottom, true, 0.5f, {0.5f, 0.6f}, false},
      {Image::FillMethod::Vertical, Image::Top, true, 0.5f, {0.5f, 0.6f}, true},
      // Radial from the bottom, clockwise: a quarter reaches the left side.
      {Image::FillMethod::Radial360, Image::Bottom360, true, 0.26f, {0.0f, 0.5f}, true},
      {Image::FillMethod::Radial360, Image::Bottom360, true, 0.26f, {1.0f, 0.5f}, false},
      {Image::FillMethod::Radial360, Image::Bottom360, false, 0.26f, {1.0f, 0.5f}, true},
      {Image::FillMethod::Radial360, Image::Top360, true, 0.51f, {0.5f, 0.0f}, true},
      {Image::FillMethod::Radial360, Image::Top360, true, 0.49f, {0.5f, 0.0f}, false},
      {Image::FillMethod::Radial360, Image::Left360, true, 0.0f, {0.5f, 0.5f}, false},
      {Image::FillMethod::Radial360, Image::Left360, true, 1.0f, {0.9f, 0.1f}, true},
  };
  for (const Case& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->set_fillAmount(c.amount);
    EXPECT_EQ(image->FillCovers(c.point), c.covered)
        << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount << " at "
        << c.point.x << "," << c.point.y;
  }
  image->set_fillAmount(1.7f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
  image->set_fillAmount(-1);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
  engine::testing::LogCapture cap;
  // The amount was just clamped to 0, and NaN leaves it there.
  image->set_fillAmount(std::nanf(""));
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
  EXPECT_TRUE(cap.Contains("fillAmount ignored NaN"));
  // A simple image ignores the fill amount, which is still 0 here.
  image->type = Image::Type::Simple;
  EXPECT_TRUE(image->FillCovers({0.9f, 0.9f}));
}

TEST(UiWidgetsTest, InputFieldEditsWhileFocused) {
  UiFixture ui;
  auto* image = ui.Make<Image>("name", {0, 0}, {300, 80});
  auto* field = image->gameObject().AddComponent<InputField>();
  ui.Make<Image>("elsewhere", {0, 400}, {300, 80});
  field->characterLimit = 4;
  field->set_text("You");
  std::vector<std::string> changed, ended;
  field->onValueChanged.AddListener([&](const std::string& t) { changed.push_back(t); });
  field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

  ui.input.Type("ignored while not focused");
  EXPECT_EQ(field->text(), "You");
  ui.input.Tap({540, 960});
  ASSERT_TRUE(field->isFocused());
  // Two backspaces cut "You" to "Y", and three more characters reach the limit of 4. The limit
  // counts characters: the result is 10 bytes of UTF-8.
  ui.input.Type("\b\b中文字");  // the limit keeps four characters
  EXPECT_EQ(field->text(), "Y中文字");
  // Of these four bytes only "!" is printable, and it would be a fifth character. The newline ends
  // the edit.
  ui.input.Type("\xff\x01!\n");
  EXPECT_EQ(field->text(), "Y中文字") << "malformed and control bytes dropped, the limit holds";
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Y中文字"}));
  // The first string, with five keystrokes, raised one change; the second altered nothing and
  // raised none.
  EXPECT_EQ(changed.size(), 1u);

  ui.input.Tap({540, 960});
  // One backspace removes a whole character, here three bytes.
  ui.input.Type("\b");
  ui.input.Tap({540, 1360});  // a press elsewhere ends the edit
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended.back(), "Y中文");
  // Pressing a plain image clears the selection rather than taking it over.
  EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), nullptr);
}
