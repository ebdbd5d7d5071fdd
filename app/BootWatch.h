#pragma once
// Follows the boot from the executable's side: says when the master scene and the home screen
// are reached, and turns a boot that cannot get there into one clear line and an exit code.

#include <optional>
#include <string>

#include "engine/core/AsyncOperation.h"

namespace app {

class BootWatch {
 public:
  // Seconds of the runtime's clock a boot may take to reach the master scene.
  static constexpr double kBootDeadline = 30.0;
  static constexpr int kBootFailedExitCode = 1;

  // Called after every frame with the runtime's clock; answers an exit code once the boot has
  // failed (the reason logged), nothing while it is on its way or done.
  std::optional<int> Check(double now);

  bool masterReached() const { return phase_ != Phase::Booting; }
  bool homeReached() const { return phase_ == Phase::Home; }

 private:
  enum class Phase { Booting, Booted, Home };
  int Fail(const std::string& reason);

  Phase phase_ = Phase::Booting;
  double start_ = -1;
  std::string masterName_;
  std::optional<engine::AsyncOperation> masterLoad_;
};

}  // namespace app
