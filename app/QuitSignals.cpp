#include "app/QuitSignals.h"

#include <signal.h>

#include <atomic>

namespace app {
namespace {

// A signal handler can touch nothing but a lock-free atomic.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnSignal(int signal) { received.store(signal, std::memory_order_relaxed); }

}  // namespace

void QuitSignals::Install() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // a second one is not caught
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int QuitSignals::Received() { return received.load(std::memory_order_relaxed); }

}  // namespace app
