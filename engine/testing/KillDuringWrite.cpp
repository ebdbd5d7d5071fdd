/*
 * Forks a child that runs the writer and sends each finished step number through a pipe, so the
 * parent knows how far the work got. The parent reads until `settle` is reached, spins for a
 * seeded count and kills the child, then drains the pipe for steps reported meanwhile.
 */
#include "engine/testing/KillDuringWrite.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace engine::testing {

int KillDuringWrite::Runs(int byDefault) {
  const char* runs = std::getenv("GIANTS_KILL_RUNS");
  return runs ? std::max(1, std::atoi(runs)) : byDefault;
}

std::optional<int> KillDuringWrite::Run(const Writer& writer, int settle, std::uint32_t seed) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(fds[0]);
    writer([fd = fds[1]](int step) {
      if (::write(fd, &step, sizeof step) != sizeof step) ::_exit(3);
    });
    ::_exit(0);
  }
  ::close(fds[1]);
  int reported = 0;
  int step = 0;
  while (reported < settle && ::read(fds[0], &step, sizeof step) == sizeof step) reported = step;
  // A spin rather than a sleep: the kill should land anywhere inside a write, not between.
  std::mt19937 rng(seed);
  // volatile keeps the compiler from removing the spin.
  [[maybe_unused]] volatile std::uint32_t sink = 0;
  for (std::uint32_t i = 0, n = rng() % 3000000; i < n; ++i) sink = i;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  while (::read(fds[0], &step, sizeof step) == sizeof step) reported = step;
  ::close(fds[0]);
  // A child that exited before the signal arrived was not killed, so the run gives no result.
  if (!WIFSIGNALED(status)) return std::nullopt;
  return reported;
}

}  // namespace engine::testing
