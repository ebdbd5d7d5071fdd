/*
 * Drives a virtual joystick with simulated fingers and checks the direction it reports and where
 * its ring and knob are drawn. Each test builds its own scene, takes the ring's centre as the
 * origin for its presses and drags, and compares after the steps that matter. The expected values
 * come from the ring's radius: a drag is divided by 150 and its length capped at 1.
 */
#include <gtest/gtest.h>

#include "engine/joystick/VirtualJoystick.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// A stick area over the lower screen with a ring of radius 150 and its knob.
struct Stick : UiFixture {
  VirtualJoystick* stick = nullptr;
  RectTransform* ring = nullptr;
  RectTransform* knob = nullptr;
  Stick() {
    auto* area = Make<Image>("area", {0, -560}, {1080, 800});
    area->set_color({1, 1, 1, 0});
    ring = &Make<Image>("ring", {0, 0}, {300, 300}, &area->transform())->rectTransform();
    // The knob is a child of the ring, so a ring that moves to the finger carries the knob along.
    knob = &Make<Image>("knob", {0, 0}, {100, 100}, &ring->transform())->rectTransform();
    stick = area->gameObject().AddComponent<VirtualJoystick>();
    stick->background = ring;
    stick->handle = knob;
    runner.Frame();
  }
  Vector2 Centre(const RectTransform* rt) const { return rt->worldRect().center(); }
};

void ExpectVec(Vector2 a, Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

}  // namespace

TEST(VirtualJoystickTest, DragGivesADirectionOfAtMostUnitLengthAndReleaseCentresIt) {
  Stick ui;
  Vector2 rest = ui.Centre(ui.ring);
  // About 224 units from the ring's centre: outside the ring, but inside the 1080 by 800 area that
  // takes the press.
  Vector2 press = rest + Vector2{200, 100};
  int finger = ui.input.Press(press);
  // Floating: the ring comes to the finger; nothing is deflected yet.
  ExpectVec(ui.Centre(ui.ring), press);
  ExpectVec(ui.stick->Direction(), {0, 0});
  EXPECT_TRUE(ui.stick->isHeld());
  ui.input.DragTo(finger, press + Vector2{75, 0});  // below the UI's drag threshold too
  ExpectVec(ui.stick->Direction(), {0.5f, 0});
  ExpectVec(ui.Centre(ui.knob), press + Vector2{75, 0});
  // Four radii down: the direction stops at length 1 and the knob at 150 units, on the ring's
  // edge.
  ui.input.DragTo(finger, press + Vector2{0, -600});
  ExpectVec(ui.stick->Direction(), {0, -1});
  ExpectVec(ui.Centre(ui.knob), press + Vector2{0, -150});
  ui.input.DragTo(finger, press + Vector2{300, 300});
  EXPECT_NEAR(ui.stick->Direction().Magnitude(), 1.0f, 1e-4f);
  EXPECT_NEAR(ui.stick->Horizontal(), ui.stick->Vertical(), 1e-4f);
  ui.input.Release(finger);
  ExpectVec(ui.stick->Direction(), {0, 0});
  EXPECT_FALSE(ui.stick->isHeld());
  ExpectVec(ui.Centre(ui.ring), rest);
  ExpectVec(ui.Centre(ui.knob), rest);
}

TEST(VirtualJoystickTest, OneFingerSteersAndTheDeadZoneReadsAsNone) {
  Stick ui;
  ui.stick->floating = false;
  ui.stick->deadZone = 0.2f;
  Vector2 c = ui.Centre(ui.ring);
  int first = ui.input.Press(c + Vector2{15, 0});  // 0.1 of the radius
  ExpectVec(ui.stick->Direction(), {0, 0});
  ExpectVec(ui.Centre(ui.ring), c);  // a fixed ring stays
  // If this second finger steered, the direction would become (-1, 0).
  int second = ui.input.Press(c + Vector2{-300, 0});
  ExpectVec(ui.stick->Direction(), {0, 0});
  ui.input.DragTo(first, c + Vector2{0, 150});
  ExpectVec(ui.stick->Direction(), {0, 1});
  // Lifting the finger that does not steer must leave the first finger's direction alone.
  ui.input.Release(second);
  ExpectVec(ui.stick->Direction(), {0, 1});
  // Hiding the stick lets it go.
  ui.stick->gameObject().SetActive(false);
  ExpectVec(ui.stick->Direction(), {0, 0});
  ui.input.Release(first);
}
