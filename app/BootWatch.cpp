/*
 * Follows the boot through three phases, Booting, Booted and Home, which move forward and never
 * back. While booting, Check copies the master scene's name and load operation out of the boot
 * component, then judges progress from those copies alone. A failed load, a missing GameManager or
 * a passed deadline is logged through Fail and handed back as an exit code. Once Booted, it waits
 * without a deadline for the level to be ready to play.
 */
#include "app/BootWatch.h"

#include "core/flow/BootLoader.h"
#include "core/flow/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "play/IngameManager.h"

namespace app {

int BootWatch::Fail(const std::string& reason) {
  engine::Log::Error("giants: cannot boot: " + reason);
  return kBootFailedExitCode;
}

std::optional<int> BootWatch::Check(double now) {
  if (phase_ == Phase::Home) return std::nullopt;
  if (phase_ == Phase::Booted) {
    const Korvane::IngameManager* ingame = Korvane::IngameManager::Instance();
    if (ingame && ingame->IngameState() == Korvane::GameState::PrepareToPlayCrush) {
      phase_ = Phase::Home;
      engine::Log::Info("giants: home screen reached (level " + std::to_string(ingame->CurrentLevel) + ")");
    }
    return std::nullopt;
  }

  // The deadline runs from the first check, not from the clock's zero: a first check at 2 s fails
  // at 32 s.
  if (start_ < 0) start_ = now;
  // The boot component lives only until the master scene replaces its scene: note what it
  // asked for while it is there.
  if (const Korvane::BootLoader* boot = Korvane::BootLoader::instance.get()) {
    if (boot->masterSceneName.empty()) return Fail("the boot scene names no master scene");
    masterName_ = boot->masterSceneName;
    if (boot->loadLevelAsync) masterLoad_ = *boot->loadLevelAsync;
  }
  if (masterLoad_ && masterLoad_->isDone() && masterLoad_->failed())
    return Fail("the master scene '" + masterName_ + "' did not load: " + masterLoad_->error());
  if (!masterName_.empty() && engine::SceneManager::GetSceneByName(masterName_).isLoaded()) {
    if (!Korvane::GameManager::instance())
      return Fail("the master scene '" + masterName_ + "' has no GameManager");
    phase_ = Phase::Booted;
    engine::Log::Info("giants: master scene '" + masterName_ + "' loaded");
    // Runs once more as Booted, so a home screen already up is noticed in this same frame.
    return Check(now);
  }
  // Tested last, so a master scene found loaded on the very check that reaches the deadline still
  // counts.
  if (now - start_ >= kBootDeadline)
    return Fail(masterName_.empty() ? "nothing in the first scene starts a boot"
                                    : "the master scene '" + masterName_ + "' was not reached in " +
                                          std::to_string(static_cast<int>(kBootDeadline)) + " s");
  return std::nullopt;
}

}  // namespace app
