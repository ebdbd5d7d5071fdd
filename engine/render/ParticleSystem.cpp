/*
 * Emits and moves particles on the CPU. Play resets the timers and fires the burst, then Update
 * passes the frame time to Simulate, which emits at the steady rate, moves the particles and
 * removes the expired ones. Two flags drive this: emitting_ allows new particles and playing_ is
 * the reported state, so particles can outlive both.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ENGINE_COMPONENT(ParticleSystem);

void ParticleSystem::Serialize(Fields& f) {
  f("playOnAwake", playOnAwake);
  f("looping", looping);
  f("duration", duration);
  f("rateOverTime", rateOverTime);
  f("burstCount", burstCount);
  f("startLifetime", startLifetime);
  f("startSpeed", startSpeed);
  f("startSize", startSize);
  f("startColor", startColor);
  f("gravityModifier", gravityModifier);
  f("maxParticles", maxParticles);
  f("seed", seed);
}

void ParticleSystem::Play(bool withChildren) {
  playing_ = emitting_ = true;
  elapsed_ = 0;
  emitCarry_ = 0;
  // Zero means not yet seeded, so a seed of 0 is replaced by 1. Replaying continues the random
  // sequence instead of restarting it, and this must precede Emit, which draws from it.
  if (rng_ == 0) rng_ = seed ? seed : 1;
  Emit(burstCount);
  // The loop already gathers the nested systems, so each is played with false to avoid starting it
  // again.
  if (withChildren)
    for (Transform* child : transform().children())
      for (ParticleSystem* ps : child->gameObject().GetComponentsInChildren<ParticleSystem>())
        if (ps != this) ps->Play(false);
}

void ParticleSystem::Stop(bool withChildren) {
  // No longer playing at once; what was emitted lives out its life.
  emitting_ = false;
  playing_ = false;
  if (withChildren)
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
      if (ps != this) ps->Stop(false);
}

void ParticleSystem::Clear(bool withChildren) {
  particles_.clear();
  if (withChildren)
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
      if (ps != this) ps->particles_.clear();
}

void ParticleSystem::OnEnable() {
  gameObject().runtime().Service<RenderSystem>().Register(this);
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { gameObject().runtime().Service<RenderSystem>().Unregister(this); }

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  // Particles left after Stop keep this running until the last one expires.
  if (!playing_ && particles_.empty()) return;
  elapsed_ += dt;
  if (emitting_) {
    emitCarry_ += rateOverTime * dt;
    int n = static_cast<int>(emitCarry_);
    // The fraction carries over: at rate 10 and dt 0.25 the first step emits 2 and keeps 0.5, and
    // the next emits 3. Low rates would otherwise never emit.
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    if (!looping && elapsed_ >= duration) emitting_ = false;
  }
  Vector3 gravity{0, -9.81f * gravityModifier, 0};
  // Particles emitted in this step are moved and aged as well. Velocity is updated before
  // position, so gravity acts within the same step.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_ && particles_.empty()) playing_ = false;
}

float ParticleSystem::Random01() {
  rng_ = rng_ * 1664525u + 1013904223u;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
  Vector3 origin = transform().position();
  // At the cap the surplus is dropped, not postponed: with 498 of 500 alive, a count of 5 adds 2.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // Uniform direction on the sphere.
    float z = Random01() * 2 - 1, a = Random01() * 6.2831853f, r = std::sqrt(1 - z * z);
    Particle p;
    p.position = origin;
    // The direction has unit length, for example z = 0.6 gives r = 0.8, so startSpeed is the exact
    // initial speed.
    p.velocity = Vector3{r * std::cos(a), r * std::sin(a), z} * startSpeed;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
}

}  // namespace engine
