#pragma once
// Small enums shared by tween handles and the tween runner.

namespace engine {

// What happens at the end of each loop but the last: start over, or play back the other way.
enum class LoopType { Restart, Yoyo };

// Which time a tween runs on: scaled frame time, real frame time, or the physics step
// (scaled; rigid-body tweens default to it so their moves land in the simulation).
enum class TweenClock { Game, Real, Physics };

}  // namespace engine
