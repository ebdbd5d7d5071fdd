#pragma once
// Runs a writer in a child process and kills it with SIGKILL at a random moment of its
// work, for tests that check what a killed save leaves behind.

#include <cstdint>
#include <functional>
#include <optional>

namespace engine::testing {

class KillDuringWrite {
 public:
  // Writes step after step; calls report(n) after step n has landed. Never returns.
  using Writer = std::function<void(const std::function<void(int)>& report)>;

  // How many kill runs a test makes: a few dozen, or GIANTS_KILL_RUNS for a long run by hand.
  static int Runs(int byDefault);

  // Forks the writer, lets `settle` steps land, then kills it after a random spin drawn from
  // `seed`. The last step the writer reported, or nothing when it ended by itself.
  static std::optional<int> Run(const Writer& writer, int settle, std::uint32_t seed);
};

}  // namespace engine::testing
