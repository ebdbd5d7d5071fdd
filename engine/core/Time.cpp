/*
 * Answers timing questions from the current runtime's TimeState, looked up again on every call, so
 * the values follow whichever runtime is current. While inFixedTimeStep is set, time() and
 * deltaTime() switch to the fixed-step values.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/WallClock.h"

namespace engine {
namespace {
// With no current runtime a static state answers with its defaults; whatever the setters write
// there stays for later calls.
TimeState& T() {
  static TimeState fallback;
  Runtime* r = Runtime::CurrentOrNull();
  return r ? r->time() : fallback;
}
}  // namespace

float Time::time() { return static_cast<float>(T().inFixedTimeStep ? T().fixedTime : T().time); }
float Time::deltaTime() { return T().inFixedTimeStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
double Time::realtimeNow() {
  Runtime* runtime = Runtime::CurrentOrNull();
  return runtime ? runtime->clock().Now() : T().realtimeSinceStartup;
}
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
// The floor keeps the step above zero: 0 or a negative value becomes 0.0001.
void Time::set_fixedDeltaTime(float s) { T().fixedDeltaTime = std::max(s, 0.0001f); }
float Time::timeScale() { return T().timeScale; }
// A scale of -1 becomes 0 and 150 becomes 100.
void Time::set_timeScale(float s) { T().timeScale = std::clamp(s, 0.0f, 100.0f); }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
long long Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedTimeStep; }

long long Time::UnixSeconds() { return Calendar::UnixSeconds(); }
long long Time::UnixMilliseconds() { return Calendar::UnixMilliseconds(); }

}  // namespace engine
