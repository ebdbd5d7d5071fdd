#pragma once
// A simple CPU particle emitter: bursts and a steady rate, gravity, fade over life.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.2f;
    Color color = Color::white();
  };

  bool playOnAwake = true;
  bool looping = false;
  float duration = 1.0f;
  float rateOverTime = 10.0f;
  int burstCount = 0;
  float startLifetime = 1.0f;
  float startSpeed = 3.0f;
  float startSize = 0.2f;
  Color startColor = Color::white();
  float gravityModifier = 0.0f;
  int maxParticles = 500;
  unsigned seed = 1;

  // Plays (again, from the start) this system and those of its active children.
  void Play(bool withChildren = true);
  // Stops emitting; isPlaying turns false at once while the live particles fade out.
  void Stop(bool withChildren = true);
  void Clear(bool withChildren = true);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  void Serialize(Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Simulate(float dt);

 private:
  void Emit(int count);
  float Random01();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float elapsed_ = 0;
  float emitCarry_ = 0;
  std::uint32_t rng_ = 0;
};

}  // namespace engine
