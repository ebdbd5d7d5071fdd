#include "app/AutoPlayer.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/HeadlessDriver.h"
#include "core/flow/GameManager.h"
#include "core/flow/ViewManager.h"
#include "data/GameConfigManager.h"
#include "data/GameDataSerializationManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "destruction/BlockDestructionChild.h"
#include "destruction/BlockDestructionHost.h"
#include "destruction/BlockDestructionParent.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "play/GamePlayLogic.h"
#include "play/IngameManager.h"
#include "play/MissileLauncher.h"
#include "play/MoveTowardsSequence.h"
#include "play/ObstacleBase.h"
#include "play/PlayerLogic.h"
#include "play/PlayerYRotate.h"
#include "play/PlayerZRotate.h"
#include "play/Tolvek_CarControllerV3.h"
#include "play/TouchInputManager.h"
#include "screens/IngameViewManager.h"
#include "screens/VictoryView.h"

namespace app {

namespace {

using Korvane::GameState;

Korvane::GameDataSerializationManager* Save() {
  auto* root = Korvane::KorvaneGameCommercializationManager::Instance();
  return root ? root->GameDataSerializationMgr.get() : nullptr;
}

int Coins() {
  Korvane::GameDataSerializationManager* save = Save();
  return save ? save->NumEarnedCoins() : 0;
}

bool Playing(GameState s) { return s == GameState::PlayingCrush_Normal || s == GameState::PlayingCrush_Revive; }

// The victory screen's stars while it shows, -1 otherwise.
int ShownStars() {
  Korvane::ViewManager* root = Korvane::ViewManager::Instance();
  Korvane::IngameViewManager* screens = root ? root->IngameViewManager() : nullptr;
  auto* victory = screens ? dynamic_cast<Korvane::VictoryView*>(screens->victoryView.get()) : nullptr;
  if (!victory || !victory->gameObject().activeInHierarchy()) return -1;
  return static_cast<int>(victory->currentLevelStarScore());
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

void AutoPlayer::Configure(const AutoPlaySettings& settings, AutoPlayOutcome* outcome) {
  settings_ = settings;
  outcome_ = outcome;
}

void AutoPlayer::Update() {
  if (outcome_ && outcome_->finished) return;
  const double cpu = ThreadCpuSeconds();
  Korvane::IngameManager* ingame = Korvane::IngameManager::Instance();
  const float now = engine::Time::realtimeSinceStartup();
  const GameState state = ingame ? ingame->IngameState() : GameState::Loading_MainScene;
  // Frames of a run only (the car, the giant's fall): loading the next level is not play.
  if (lastCpu_ > 0 && level_ && Playing(state)) level_->worstFrame = std::max(level_->worstFrame, cpu - lastCpu_);
  lastCpu_ = cpu;
  if (static_cast<int>(state) != lastState_ && level_) {
    const bool was = lastState_ >= 0 && Playing(static_cast<GameState>(lastState_));
    if (was) level_->playedFor += now - runStartedAt_;
    if (Playing(state)) {
      ++level_->runs;
      runStartedAt_ = now;
    }
    if (state == GameState::GameOver) ++level_->losses;
    if (state == GameState::Completed) level_->won = true;
  }
  lastState_ = static_cast<int>(state);

  if (!level_ && now - idleSince_ > settings_.levelSeconds) {
    // Boot, a level change or a result screen that never lets the next level start.
    engine::Log::Warning("AutoPlayer: no level to play after " + std::to_string(settings_.levelSeconds) + " s");
    std::printf("autoplay: no level started within %.0f s\n", settings_.levelSeconds);
    Finish(1);
    return;
  }
  if (level_ && now - level_->startedAt > settings_.levelSeconds) {
    // A won level counts once the next one has loaded; a result screen that never lets go fails.
    EndLevel(level_->won ? "won, but the next level did not come in time" : "not won in time");
    Finish(1);
    return;
  }
  if (level_ && !level_->won) {
    if (level_->losses >= settings_.maxRuns) {
      EndLevel("lost every run");
      Finish(1);
      return;
    }
  }
  if (const int stars = ShownStars(); stars >= 0 && level_) level_->stars = stars;

  if (Playing(state)) {
    Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance();
    PlayerLogic* car = play ? play->CurPlayerLogic() : nullptr;
    if (car && car->IsActive() && !car->died && !HeadlessDriver::ShownButton()) {
      Steer(*car);
      return;
    }
  }
  ReleaseFinger();
  TapShownButtons();
}

bool AutoPlayer::TapShownButtons() {
  engine::InputState& input = engine::Runtime::Current().Service<engine::InputState>();
  if (tapAt_) {
    input.PushTouchUp(kFinger, *tapAt_);
    tapAt_.reset();
    settle_ = kSettleFrames;
    return true;
  }
  if (settle_ > 0) {
    --settle_;
    return true;
  }
  engine::RectTransform* rect = nullptr;
  if (engine::Button* button = HeadlessDriver::ShownButton()) {
    rect = button->gameObject().GetComponent<engine::RectTransform>();
  } else if (engine::RectTransform* start = HeadlessDriver::ShownStartArea()) {
    Korvane::IngameManager* ingame = Korvane::IngameManager::Instance();
    if (!ingame || ingame->IngameState() != GameState::PrepareToPlayCrush) return false;
    const int index = ingame->CurrentLevel;
    if (settings_.startLevel > 0 && !jumped_) {
      jumped_ = true;
      if (index != settings_.startLevel - 1) {
        // Setting up, not playing: the saved level moves, as a level chosen from a list would.
        const int to = settings_.startLevel - 1;
        engine::Log::Info("AutoPlayer: starting at level " + std::to_string(settings_.startLevel));
        if (Korvane::GameDataSerializationManager* save = Save()) save->LifetimeDataCollector.SavedLevelIndex = to;
        ingame->LoadSubScene(to);
        return true;
      }
    }
    if (level_ && level_->index != index) {
      if (level_->won) EndLevel("won");
      if (outcome_ && outcome_->levelsWon >= settings_.levels) {
        Finish(0);
        return true;
      }
    }
    if (!homeReported_) {
      // Where a returning player's game picks up, before anything is played.
      homeReported_ = true;
      std::printf("autoplay: home screen at level %d with %d coins\n", index + 1, Coins());
      std::fflush(stdout);
    }
    if (!level_ || level_->index != index) BeginLevel(index);
    rect = start;
  }
  if (!rect) return false;
  tapAt_ = engine::testing::ScriptedInput::CenterOf(*rect);
  engine::Log::Info("AutoPlayer: tapping '" + rect->gameObject().name() + "' at (" +
                    std::to_string(static_cast<int>(tapAt_->x)) + ", " + std::to_string(static_cast<int>(tapAt_->y)) + ")");
  input.PushTouchDown(kFinger, *tapAt_);
  return true;
}

void AutoPlayer::BeginLevel(int index) {
  Level level;
  level.index = index;
  if (Korvane::GameManager* game = Korvane::GameManager::instance()) level.scene = game->currentLoadedScene;
  level.coinsAtStart = Coins();
  level.startedAt = engine::Time::realtimeSinceStartup();
  level.cpuStart = ThreadCpuSeconds();
  level.wallStart = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  level_ = level;
}

void AutoPlayer::EndLevel(const char* result) {
  if (!level_) return;
  const Level& l = *level_;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count() - l.wallStart;
  const float simulated = engine::Time::realtimeSinceStartup() - l.startedAt;
  const double cpu = ThreadCpuSeconds() - l.cpuStart;
  std::printf("autoplay: level %d %s: %s, %d stars, %d coins, %.1f s driven, %d runs, %d lost (%.1f s simulated in "
              "%.2f s real, %.2f s CPU of the main thread; worst frame of a run %.1f ms CPU)\n",
              l.index + 1, l.scene.c_str(), result, l.stars, Coins() - l.coinsAtStart, l.playedFor, l.runs, l.losses,
              simulated, wall, cpu, l.worstFrame * 1000.0);
  std::fflush(stdout);
  if (l.won && outcome_) ++outcome_->levelsWon;
  idleSince_ = engine::Time::realtimeSinceStartup();
  if (!l.won) engine::Log::Warning(std::string("AutoPlayer: level ") + std::to_string(l.index + 1) + " " + result);
  level_.reset();
}

void AutoPlayer::Finish(int exitCode) {
  ReleaseFinger();
  if (outcome_) {
    outcome_->finished = true;
    outcome_->exitCode = exitCode;
  }
  engine::Application::Quit();
}

namespace {

struct PartSpread {
  float sumX = 0;
  float lowest = 1e9f;
  int blocks = 0;
};

PartSpread Spread(const Quillmoor::Brakka::BlockDestructionParent& part) {
  PartSpread spread;
  for (const auto& ref : part.SerializedArray) {
    const Quillmoor::Brakka::BlockDestructionChild* block = ref.get();
    if (!block || block->Destroyed) continue;
    const engine::Vector3 at = block->transform().position();
    spread.sumX += at.x;
    spread.lowest = std::min(spread.lowest, at.y);
    ++spread.blocks;
  }
  return spread;
}

// The middle of the three neighbouring columns of the part's bottom layers that hold the most
// blocks: the width one hit clears. A part wider than that is cut by hits side by side.
float WidestFoot(const Quillmoor::Brakka::BlockDestructionParent& part, float lowest, float middle) {
  std::vector<std::pair<float, int>> columns;  // x, standing blocks near the ground
  for (const auto& ref : part.SerializedArray) {
    const Quillmoor::Brakka::BlockDestructionChild* block = ref.get();
    if (!block || block->Destroyed) continue;
    const engine::Vector3 at = block->transform().position();
    if (at.y > lowest + AutoPlayer::kFootHeight) continue;
    auto it = std::find_if(columns.begin(), columns.end(), [&](const auto& c) { return std::abs(c.first - at.x) < 0.2f; });
    if (it == columns.end()) columns.emplace_back(at.x, 1);
    else ++it->second;
  }
  std::optional<float> best;
  int most = 0;
  for (const auto& [x, count] : columns) {
    int sum = 0;
    for (const auto& [other, n] : columns)
      if (std::abs(other - x) < AutoPlayer::kFootReach) sum += n;
    if (!best || sum > most || (sum == most && std::abs(x - middle) < std::abs(*best - middle))) {
      best = x;
      most = sum;
    }
  }
  return best.value_or(middle);
}

}  // namespace

// A person aims at what holds the giant up: a part that stands on the ground and is not cut
// through yet; without any, the middle of what is left.
float AutoPlayer::PickAim() const {
  Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance();
  Quillmoor::Brakka::BlockDestructionHost* giant = play ? play->Giant.get() : nullptr;
  if (!giant) return 0.0f;
  const float ground = giant->transform().position().y + kStandingHeight;
  const float centre = giant->transform().position().x;
  PartSpread all;
  std::optional<PartSpread> best;
  const Quillmoor::Brakka::BlockDestructionParent* bestPart = nullptr;
  float bestOff = 0;
  for (const auto& ref : giant->Parents) {
    auto* part = dynamic_cast<Quillmoor::Brakka::BlockDestructionParent*>(ref.get());
    if (!part || part->Destroyed) continue;
    const PartSpread spread = Spread(*part);
    if (spread.blocks == 0) continue;
    all.sumX += spread.sumX;
    all.blocks += spread.blocks;
    if (part->HasFullSeperation() || spread.lowest > ground) continue;
    // Nearer the middle first (legs before the arms that hang beside them), by whole metres;
    // then the one with more left to break.
    const float off = std::round(std::abs(spread.sumX / static_cast<float>(spread.blocks) - centre));
    if (!best || off < bestOff || (off == bestOff && spread.blocks > best->blocks)) {
      best = spread;
      bestPart = part;
      bestOff = off;
    }
  }
  if (best) return WidestFoot(*bestPart, best->lowest, best->sumX / static_cast<float>(best->blocks));
  return all.blocks > 0 ? all.sumX / static_cast<float>(all.blocks) : giant->transform().position().x;
}

float AutoPlayer::AimX(PlayerLogic& car) {
  Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance();
  const int activation = play ? play->GetUsedPlayerCount() : 0;
  if (aimedCar_ != &car || aimedActivation_ != activation) {
    aimedCar_ = &car;
    aimedActivation_ = activation;
    aimX_ = PickAim();
    engine::Log::Info("AutoPlayer: aiming the car at x " + std::to_string(aimX_));
  }
  return aimX_;
}

namespace {

struct Blocked {
  float z = 0;
  float lo = 0, hi = 0;  // the x the car's middle must keep out of
};

bool Free(float x, const std::vector<Blocked>& blocked, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (x > blocked[i].lo && x < blocked[i].hi) return false;
  return true;
}

// The x nearest `want` that passes the first `count` obstacles; nullopt when none does.
std::optional<float> Gap(float want, float road, const std::vector<Blocked>& blocked, std::size_t count) {
  std::vector<float> candidates{std::clamp(want, -road, road), -road, road};
  for (std::size_t i = 0; i < count; ++i) {
    candidates.push_back(blocked[i].lo);
    candidates.push_back(blocked[i].hi);
  }
  std::optional<float> best;
  for (const float x : candidates) {
    if (x < -road || x > road || !Free(x, blocked, count)) continue;
    if (!best || std::abs(x - want) < std::abs(*best - want)) best = x;
  }
  return best;
}

// Where a ping-pong mover between lo and hi, now at x going v, is after t seconds.
float Bounce(float x, float v, float t, float lo, float hi) {
  const float span = hi - lo;
  if (span <= 0) return lo;
  float p = std::fmod(x - lo + v * t, 2 * span);
  if (p < 0) p += 2 * span;
  return lo + (p > span ? 2 * span - p : p);
}

}  // namespace

engine::Vector2 AutoPlayer::Waypoint(PlayerLogic& car, float aimX) {
  const engine::Vector3 at = car.transform().position();
  Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance();
  Quillmoor::Brakka::BlockDestructionHost* giant = play ? play->Giant.get() : nullptr;
  const float giantZ = giant ? giant->transform().position().z : at.z + 100;
  const engine::Rigidbody* body = car.gameObject().GetComponent<engine::Rigidbody>();
  const float speed = std::max(body ? body->velocity().z : 0.0f, 5.0f);
  const float dt = std::max(engine::Time::deltaTime(), 1e-4f);

  // The level's hazards, found once a level: a search of every object each frame would cost
  // more than the level's own frame.
  if (!play || scannedFor_.get() != play) {
    scannedFor_ = play;
    obstacles_.clear();
    launchers_.clear();
    for (ObstacleBase* o : engine::FindObjectsOfType<ObstacleBase>(true)) obstacles_.emplace_back(o);
    for (MissileLauncher* l : engine::FindObjectsOfType<MissileLauncher>(true)) launchers_.emplace_back(l);
  }
  std::vector<Blocked> blocked;
  std::vector<std::pair<const void*, float>> movers;
  for (const engine::Ref<ObstacleBase>& ref : obstacles_) {
    ObstacleBase* obstacle = ref.get();
    if (!obstacle || !obstacle->enabled()) continue;
    auto* box = obstacle->gameObject().GetComponent<engine::BoxCollider>();
    if (!box || !obstacle->gameObject().activeInHierarchy()) continue;
    const engine::Vector3 o = obstacle->transform().position();
    const float half = box->size().x * 0.5f;
    // A wall across the road or a sweeping bar cannot be driven round.
    if (half > kRoadHalfWidth || o.z < at.z - 3.5f || o.z > at.z + kObstacleWindow) continue;
    float x = o.x;
    const engine::Transform* holder = obstacle->transform().parent();
    if (const auto* mover = holder ? holder->gameObject().GetComponent<MoveTowardsSequence>() : nullptr) {
      // Where it will be when the car gets there, from how it moved since the last frame.
      float lo = o.x, hi = o.x;
      for (const auto& target : mover->targetObjects)
        if (const engine::GameObject* t = target.get()) {
          lo = std::min(lo, t->transform().position().x);
          hi = std::max(hi, t->transform().position().x);
        }
      float v = 0;
      for (const auto& [id, was] : moverX_)
        if (id == obstacle) v = (o.x - was) / dt;
      movers.emplace_back(obstacle, o.x);
      x = Bounce(o.x, std::clamp(v, -mover->maxSpeed, mover->maxSpeed), std::max(o.z - at.z, 0.0f) / speed, lo, hi);
    }
    const float room = half + kCarHalfWidth + kClearance;
    blocked.push_back({o.z, x - room, x + room});
  }
  moverX_ = std::move(movers);
  // Missiles come down on their target, again and again.
  for (const engine::Ref<MissileLauncher>& ref : launchers_) {
    const MissileLauncher* launcher = ref.get();
    if (!launcher || !launcher->enabled() || !launcher->gameObject().activeInHierarchy()) continue;
    const engine::Transform* target = launcher->MissileRefTargetTrans0.get();
    if (!target) continue;
    const engine::Vector3 o = target->position();
    if (o.z < at.z - 3.5f || o.z > at.z + kObstacleWindow) continue;
    const float room = kMissileHalfWidth + kCarHalfWidth + kClearance;
    blocked.push_back({o.z, o.x - room, o.x + room});
  }
  // Straight at the aim while that line passes every obstacle: the car holds its heading
  // through the jumps, so a line that bends late flies wide.
  const auto clear = [&](float x, float z, float toX, float toZ) {
    for (const Blocked& b : blocked) {
      const float along = toZ > z ? std::clamp((b.z - z) / (toZ - z), 0.0f, 1.0f) : 0.0f;
      const float lineX = x + (toX - x) * along;
      if (lineX > b.lo && lineX < b.hi) return false;
    }
    return true;
  };
  if (clear(at.x, at.z, aimX, giantZ)) return {aimX, giantZ};
  std::sort(blocked.begin(), blocked.end(), [](const Blocked& a, const Blocked& b) { return a.z < b.z; });
  // One line past every obstacle in sight if there is one, else past those just ahead.
  std::optional<float> x = Gap(aimX, kRoadHalfWidth, blocked, blocked.size());
  if (!x) {
    std::size_t near = 0;
    while (near < blocked.size() && blocked[near].z < blocked.front().z + 3) ++near;
    x = Gap(aimX, kRoadHalfWidth, blocked, near);
  }
  if (!x) return {aimX, giantZ};
  return {*x, blocked.front().z};
}

void AutoPlayer::Steer(PlayerLogic& car) {
  engine::InputState& input = engine::Runtime::Current().Service<engine::InputState>();
  if (tapAt_) {
    input.PushTouchUp(kFinger, *tapAt_);
    tapAt_.reset();
    return;
  }
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (!steerAt_) {
    steerAt_ = engine::Vector2{w * 0.5f, h * 0.5f};
    input.PushTouchDown(kFinger, *steerAt_);
    return;
  }
  const engine::Vector3 at = car.transform().position();
  const engine::Vector2 waypoint = Waypoint(car, AimX(car));
  const Korvane::Tolvek_CarControllerV3* wheels = car.carController.get();
  const bool grounded = wheels && wheels->isGrounded;
  const Korvane::PlayerYRotate* spin = car.playerYRoll.get();
  const PlayerZRotate* roll = car.playerZRoll.get();
  float steer = 0;
  if ((spin && spin->timeRemain > 0) || (roll && roll->timeRemain > 0)) {
    // The car turns over whatever the finger does; the finger pushes it sideways, so it
    // steers by where the car is going, not where its nose points.
    const engine::Rigidbody* body = car.gameObject().GetComponent<engine::Rigidbody>();
    const float drift = body ? body->velocity().x : 0.0f;
    const float want = std::clamp((waypoint.x - at.x) / kDriftSeconds, -3.0f, 3.0f);
    steer = std::clamp((want - drift) / kDriftGain, -1.0f, 1.0f);
  } else if (grounded) {
    // Toward the waypoint by the car's heading: its sideways speed jumps at every landing, its
    // heading does not. In the air the wheels are left straight, so it does not swerve as it lands.
    const float ahead = std::max(waypoint.y - at.z, kLookAhead);
    const float heading = std::clamp((waypoint.x - at.x) / ahead, -kMaxHeading, kMaxHeading);
    steer = std::clamp(kHeadingGain * (heading - car.transform().forward().x), -1.0f, 1.0f);
  }
  if (const TouchInputManager* touch = TouchInputManager::Instance(); touch && touch->enableInvert) steer = -steer;
  const Korvane::GameConfigManager* config = nullptr;
  if (auto* root = Korvane::KorvaneGameCommercializationManager::Instance()) config = root->GameConfigMgr.get();
  const float ratio =
      config ? config->ControlSensitivityScreenWidthDivideRatio() : TouchInputManager::kDefaultDivideRatio;
  // The car reads a frame's drag, over the screen's short side, as a share of full lock.
  const float pixels = steer * ratio * std::min(w, h);
  engine::Vector2 next{steerAt_->x + pixels, steerAt_->y};
  if (next.x < w * 0.1f || next.x > w * 0.9f) {
    // Near the edge the finger lifts; it comes down again in the middle next frame.
    input.PushTouchUp(kFinger, *steerAt_);
    steerAt_.reset();
    return;
  }
  steerAt_ = next;
  input.PushTouchMove(kFinger, next);
}

void AutoPlayer::ReleaseFinger() {
  if (!steerAt_) return;
  engine::Runtime::Current().Service<engine::InputState>().PushTouchUp(kFinger, *steerAt_);
  steerAt_.reset();
  settle_ = kSettleFrames;
}

}  // namespace app
