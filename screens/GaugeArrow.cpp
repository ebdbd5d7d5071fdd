#include "screens/GaugeArrow.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Korvane {

ENGINE_COMPONENT(GaugeArrow);

void GaugeArrow::Serialize(engine::Fields& f) {
  f("multiples", multiples);
  f("angles", angles);
  f("startAngle", startAngle);
  f("endAngle", endAngle);
  f("timeCircle", timeCircle);
}

void GaugeArrow::SetAngle(float z) { transform().set_localEulerAngles({0, 0, z}); }

void GaugeArrow::OnShow() {
  StopRotate();
  gameObject().SetActive(true);
  SetAngle(startAngle);
  // The angle itself is tweened, so the half-turn leg has one way to go and the zone borders
  // read back exactly.
  float angle = startAngle;
  auto leg = [this, &angle](float to) {
    return engine::tween::Float(angle, to, timeCircle, [this](float z) { SetAngle(z); });
  };
  engine::Tween out = leg(endAngle);
  angle = endAngle;
  engine::Tween back = leg(startAngle - 0.01f);
  rotZSequence = engine::tween::NewSequence();
  rotZSequence.Append(out).Append(back);
  rotZSequence.SetLoops(-1, engine::LoopType::Restart).SetLink(&gameObject());
}

void GaugeArrow::StopRotate() {
  if (rotZSequence.IsAlive()) rotZSequence.Kill();
  rotZSequence = {};
}

void GaugeArrow::OnHide() {
  StopRotate();
  gameObject().SetActive(false);
}

int GaugeArrow::MultipleAt(float zDegrees) const {
  float a = std::fmod(zDegrees, 360.0f);
  if (a < 0) a += 360.0f;
  if (a > startAngle) a -= 360.0f;
  float bound = startAngle;
  for (size_t i = 0; i < angles.size() && i < multiples.size(); ++i) {
    bound -= angles[i];
    if (a >= bound) return multiples[i];
  }
  return 1;
}

int GaugeArrow::GetMultipleValue() const {
  // The stored rotation reads back within a hair of the set angle; rounding to a thousandth
  // keeps a border exactly on its border.
  const float z = transform().localEulerAngles().z;
  return MultipleAt(std::round(z * 1000.0f) / 1000.0f);
}

}  // namespace Korvane
