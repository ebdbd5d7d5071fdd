#pragma once
// A scripted player for whole levels: answers the launch's dialogs and the result screens,
// starts each run and steers every car at the giant, all through one finger's touches; it
// prints a line per level and ends the game when its levels are played or one cannot be won.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

class MissileLauncher;
class ObstacleBase;
class PlayerLogic;
namespace Korvane {
class GamePlayLogic;
}

namespace app {

struct AutoPlaySettings {
  int levels = 1;            // levels to win, one after another
  int startLevel = 0;        // 1-based level to jump to at the first home screen; 0: the saved one
  float levelSeconds = 300;  // simulated seconds a level may take, retries included
  int maxRuns = 4;           // lost runs (a start, a revive or a retry) after which it gives up
};

struct AutoPlayOutcome {
  bool finished = false;  // the player has stopped
  int exitCode = 0;       // 1 when a level could not be won
  int levelsWon = 0;
};

class AutoPlayer : public engine::Component {
 public:
  // The finger it plays with; the mouse is finger 0 and the headless driver's is 9.
  static constexpr int kFinger = 8;
  static constexpr int kSettleFrames = 10;  // frames between a release and the next press
  // Steering: the heading wanted points straight at the next waypoint, a gap between
  // obstacles or else the aim on the giant, since the car holds its heading through every
  // jump (at most kMaxHeading of sideways per metre forward, and never at a point nearer than
  // kLookAhead); full lock per kHeadingGain of heading off it.
  static constexpr float kLookAhead = 10.0f;
  static constexpr float kMaxHeading = 0.12f;
  static constexpr float kHeadingGain = 4.0f;
  // Obstacles are looked for this far ahead (the whole road) and passed with this much room.
  static constexpr float kObstacleWindow = 120.0f;
  static constexpr float kCarHalfWidth = 1.0f;
  static constexpr float kClearance = 0.3f;
  static constexpr float kMissileHalfWidth = 1.0f;  // about where a missile comes down
  // The car keeps this far inside the narrowest road's edge.
  static constexpr float kRoadHalfWidth = 3.2f;
  // In a spin or a roll steering pushes the car sideways: full push per kDriftGain m/s of
  // sideways speed off what reaches the aim in kDriftSeconds.
  static constexpr float kDriftGain = 0.5f;
  static constexpr float kDriftSeconds = 1.0f;
  // A part whose lowest block is within this of the giant's foot stands on the ground.
  static constexpr float kStandingHeight = 2.0f;
  // Of such a part, the blocks this far above its lowest are its foot, and one hit clears the
  // columns within kFootReach of where it lands (three of a giant's usual blocks).
  static constexpr float kFootHeight = 2.0f;
  static constexpr float kFootReach = 2.0f;

  void Configure(const AutoPlaySettings& settings, AutoPlayOutcome* outcome);

  void Update() override;

 private:
  struct Level {
    int index = -1;  // 0-based
    std::string scene;
    int coinsAtStart = 0;
    float startedAt = 0;    // the first time its home screen showed
    float playedFor = 0;    // simulated seconds driven, over all its runs
    int runs = 0;
    int losses = 0;
    int stars = 0;
    bool won = false;
    double wallStart = 0;   // steady-clock seconds at its home screen
    double cpuStart = 0;    // the main thread's CPU seconds then
    double worstFrame = 0;  // the longest frame of a run, in CPU seconds of this thread
  };

  bool TapShownButtons();
  void BeginLevel(int index);
  void EndLevel(const char* result);
  void Finish(int exitCode);
  void Steer(PlayerLogic& car);
  void ReleaseFinger();
  float AimX(PlayerLogic& car);
  float PickAim() const;
  // Where the car heads now: x at z, a gap in the obstacles ahead or the aim on the giant.
  engine::Vector2 Waypoint(PlayerLogic& car, float aimX);

  AutoPlaySettings settings_;
  AutoPlayOutcome* outcome_ = nullptr;
  bool jumped_ = false;
  bool homeReported_ = false;
  std::optional<Level> level_;
  int lastState_ = -1;
  float runStartedAt_ = 0;
  // The finger: a tap is released the frame after its press; the steering finger stays down.
  std::optional<engine::Vector2> tapAt_;
  std::optional<engine::Vector2> steerAt_;
  int settle_ = 0;
  double lastCpu_ = 0;
  // The car aimed for: its address (compared only, never followed) and the activation count
  // it came with, since a new car may take a lost one's address.
  const PlayerLogic* aimedCar_ = nullptr;
  int aimedActivation_ = -1;
  float aimX_ = 0;
  // The moving obstacles' x one frame ago, to tell where they are going.
  std::vector<std::pair<const void*, float>> moverX_;
  // The hazards of the level that `scannedFor_` plays.
  engine::Ref<Korvane::GamePlayLogic> scannedFor_;
  std::vector<engine::Ref<ObstacleBase>> obstacles_;
  std::vector<engine::Ref<MissileLauncher>> launchers_;
  float idleSince_ = 0;  // when the last level ended (or the game started)
};

}  // namespace app
