#include "core/kit/PushStateUtility.h"

#include <malloc.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// From the sanitizer runtime (g++ ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "core/kit/FramerateController.h"
#include "engine/core/Format.h"
#include "engine/core/Runtime.h"

namespace Korvane {
namespace {

// Elapsed time of a scope on the engine's clock (a manual one in tests), or on the machine's
// steady clock when the scope outlives the runtime it was opened under.
class Stopwatch {
 public:
  Stopwatch()
      : runtime_(engine::Runtime::CurrentOrNull()),
        clockStart_(runtime_ ? runtime_->clock().Now() : 0.0),
        steadyStart_(std::chrono::steady_clock::now()) {}

  int64_t ElapsedTicks() const {
    if (runtime_ && engine::Runtime::CurrentOrNull() == runtime_) {
      double seconds = runtime_->clock().Now() - clockStart_;
      // Rounded to the nanosecond, so 1.234 s of clock reads 1234 ms, not 1233.
      return static_cast<int64_t>(seconds * 1e9 + (seconds >= 0 ? 0.5 : -0.5));
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - steadyStart_)
        .count();
  }
  int64_t ElapsedMilliseconds() const { return ElapsedTicks() / 1'000'000; }

 private:
  engine::Runtime* runtime_;
  double clockStart_;
  std::chrono::steady_clock::time_point steadyStart_;
};

// Memory the allocator has reserved and handed out: heap arenas and mapped blocks, less their
// free parts. Sanitizer builds allocate through their own allocator, which keeps its own count.
int64_t MemoryInUse() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
  struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
}

PushStateUtility::LogAction OrDefault(PushStateUtility::LogAction action) {
  return action ? std::move(action) : PushStateUtility::LogAction(&PushStateUtility::LogDependingOnEditor);
}

}  // namespace

PushState<> PushStateUtility::Profiler(std::string_view) { return {}; }
PushState<> PushStateUtility::Profiler(std::string_view, const engine::Object*) { return {}; }
PushState<> PushStateUtility::ProfilerOnlyIfDetailed(const std::function<std::string()>&) { return {}; }

PushState<> PushStateUtility::VSyncOff() {
  bool automatic = FramerateController::automatic;
  int count = FramerateController::virtualVsyncCount;
  return PushState<>(
      [] {
        FramerateController::SetVSyncCount(0);
        FramerateController::automatic = false;
      },
      [automatic, count] {
        FramerateController::SetVSyncCount(count);
        FramerateController::automatic = automatic;
      });
}

PushState<> PushStateUtility::LogTime(std::string name, LogAction logAction) {
  return PushState<>({}, [watch = Stopwatch(), name = std::move(name), log = OrDefault(std::move(logAction))] {
    log(engine::Format("{0,6}ms, '{1}'", watch.ElapsedMilliseconds(), name));
  });
}

PushState<> PushStateUtility::LogTimeAndTicks(std::string name, LogAction logAction) {
  return PushState<>({}, [watch = Stopwatch(), name = std::move(name), log = OrDefault(std::move(logAction))] {
    int64_t ticks = watch.ElapsedTicks();
    log(engine::Format("{0,6}ms ({1} ticks), '{2}'", ticks / 1'000'000, ticks, name));
  });
}

PushState<> PushStateUtility::LogTimeAndMemory(std::string name, LogAction logAction) {
  int64_t before = MemoryInUse();
  return PushState<>({}, [before, watch = Stopwatch(), name = std::move(name), log = OrDefault(std::move(logAction))] {
    int64_t after = MemoryInUse();
    int64_t ms = watch.ElapsedMilliseconds();
    float mebibytes = static_cast<float>(static_cast<double>(after - before) / 1048576.0);
    log(engine::Format("{0,6}ms, {1}, '{2}'", ms, engine::Format("{0:0.00}MB", mebibytes), name));
  });
}

void PushStateUtility::LogDependingOnEditor(const std::string&) {}

}  // namespace Korvane
