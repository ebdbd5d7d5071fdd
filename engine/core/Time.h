#pragma once
// Frame timing of the current runtime: game time (scaled), real time and the fixed step.

namespace engine {

struct TimeState {
  double time = 0;              // scaled game time at the start of the frame
  float deltaTime = 0;          // scaled, capped frame delta
  double unscaledTime = 0;
  float unscaledDeltaTime = 0;
  double realtimeSinceStartup = 0;
  double fixedTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1.0f;
  long long frameCount = 0;
  long long fixedStepCount = 0;
  bool inFixedTimeStep = false;
};

class Time {
 public:
  static float time();
  // Inside FixedUpdate this is the fixed step, as physics code expects.
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float realtimeSinceStartup();
  // The clock read now: it moves on inside a frame, where realtimeSinceStartup is the frame's
  // sample. For work budgets measured within one frame.
  static double realtimeNow();
  static float fixedTime();
  static float fixedDeltaTime();
  static void set_fixedDeltaTime(float seconds);
  static float timeScale();
  static void set_timeScale(float scale);
  static float maximumDeltaTime();
  static long long frameCount();
  static bool inFixedTimeStep();

  // Unix time from the runtime's wall clock (see Calendar).
  static long long UnixSeconds();
  static long long UnixMilliseconds();
};

}  // namespace engine
