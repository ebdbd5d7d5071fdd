/*
 * Throws out bursts of particles and moves them until their life ends. Awake seeds random_, Play
 * appends particles drawn from it, and Update passes unscaled time to Step, which moves and
 * removes them. The order of the random draws in Play decides how a given seed looks.
 */
#include "engine/ui/UiParticles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

ENGINE_COMPONENT(UiParticles);

void UiParticles::Serialize(Fields& f) {
  Graphic::Serialize(f);
  f("burstCount", burstCount);
  f("startLifetime", startLifetime);
  f("startSpeed", startSpeed);
  f("startSize", startSize);
  f("gravity", gravity);
  f("spreadAngle", spreadAngle);
  f("seed", seed);
}

void UiParticles::Awake() {
  Graphic::Awake();
  random_.Seed(seed);
}

void UiParticles::Play() {
  // A negative count throws nothing. Particles still alive stay, so repeated calls add up.
  const int count = std::clamp(burstCount, 0, 1000);
  for (int i = 0; i < count; ++i) {
    Particle p;
    // 90 degrees is straight up: a spread of 60 gives angles from 60 to 120.
    const float angle = (random_.Range(-0.5f, 0.5f) * spreadAngle + 90.0f) * Mathf::Deg2Rad;
    const float speed = startSpeed * random_.Range(0.4f, 1.0f);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // The floor keeps life above zero, since drawing divides age by it.
    p.life = std::max(0.05f, startLifetime * random_.Range(0.6f, 1.0f));
    p.size = startSize * random_.Range(0.6f, 1.0f);
    particles_.push_back(p);
  }
}

void UiParticles::Step(float dt) {
  if (particles_.empty() || !(dt > 0)) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    // A step of 0.1 keeps 0.85 of the velocity; the floor stops a long frame from reversing it.
    p.velocity = p.velocity * std::max(0.0f, 1.0f - 1.5f * dt);  // air drag
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void UiParticles::Update() { Step(Time::unscaledDeltaTime()); }

}  // namespace engine
