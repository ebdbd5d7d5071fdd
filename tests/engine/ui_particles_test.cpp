/*
 * Plays a single burst in a running UI scene and, by counting draw items under the object's name,
 * checks that particles show only after Play and vanish once their lifetime ends.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiParticles.h"
#include "ui_fixture.h"

using namespace engine;

TEST(UiParticlesTest, ABurstIsDrawnAmongTheUiFadesAndIsGone) {
  UiFixture ui;
  auto* fx = ui.Make<UiParticles>("Burst", {0, 0}, {10, 10});
  fx->burstCount = 12;
  fx->startLifetime = 1.0f;
  ui.runner.Frame();
  auto drawn = [] {
    int n = 0;
    for (const UiDrawItem& item : UiDrawList::Build().items) n += item.objectName == "Burst";
    return n;
  };
  EXPECT_EQ(drawn(), 0) << "nothing before Play";
  fx->Play();
  ui.runner.Frames(6);
  EXPECT_EQ(drawn(), 12);
  // Thrown out from the centre and upwards within the spread.
  float highest = 0;
  for (const auto& p : fx->particles()) highest = std::max(highest, p.position.y);
  EXPECT_GT(highest, 10.0f);
  // With the six frames before, these must outlast the 1 second startLifetime.
  ui.runner.Frames(70);
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_EQ(drawn(), 0);
}
