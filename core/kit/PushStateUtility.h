#pragma once
// Ready-made scopes: profiler markers (no-ops here), vertical sync off for a stretch, and timing
// scopes that hand a finished line to a log action. Without a log action the line is dropped.

#include <functional>
#include <string>
#include <string_view>

#include "core/kit/PushState.h"

namespace engine {
class Object;
}

namespace Korvane {

class PushStateUtility {
 public:
  using LogAction = std::function<void(const std::string&)>;

  PushStateUtility() = delete;

  static PushState<> Profiler(std::string_view name);
  static PushState<> Profiler(std::string_view name, const engine::Object* obj);
  static PushState<> ProfilerOnlyIfDetailed(const std::function<std::string()>& name);

  // Vertical sync off until disposed, then the count and the automatic flag from the opening.
  static PushState<> VSyncOff();

  // "{0,6}ms, '{1}'"
  static PushState<> LogTime(std::string name, LogAction logAction = {});
  // "{0,6}ms ({1} ticks), '{2}'"; a tick is a nanosecond.
  static PushState<> LogTimeAndTicks(std::string name, LogAction logAction = {});
  // "{0,6}ms, {1}, '{2}'" with the change of memory in use as "0.00MB".
  static PushState<> LogTimeAndMemory(std::string name, LogAction logAction = {});

  // The default log action: writes nothing.
  static void LogDependingOnEditor(const std::string& message);
};

}  // namespace Korvane
