#pragma once
// A burst of small square particles drawn among the UI (a celebration on a screen): Play
// throws them out from the rectangle's centre; they slow, fall, fade and are gone. Works in
// the rectangle's local units on real time, so a paused game still shows it.

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/system/RandomSource.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UiParticles : public Graphic {
 public:
  int burstCount = 30;
  float startLifetime = 1.0f;  // seconds
  float startSpeed = 600.0f;   // local units per second
  float startSize = 24.0f;     // local units
  float gravity = 900.0f;      // local units per second squared, downwards
  float spreadAngle = 360.0f;  // degrees around straight up
  unsigned seed = 1;

  struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age = 0;
    float life = 1;
    float size = 1;
  };

  void Play();
  void Clear() { particles_.clear(); }
  bool isPlaying() const { return !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Advances by `dt` seconds (the frame loop calls it through Update).
  void Step(float dt);

  void Serialize(Fields& f) override;
  void Awake() override;
  void Update() override;

 private:
  std::vector<Particle> particles_;
  RandomSource random_;
};

}  // namespace engine
