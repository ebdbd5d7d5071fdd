/*
 * Keeps timers in a map by id and fires the expired ones from OnUpdate. Ids start at 1, leaving 0
 * to mean no timer.
 */
#include "ads/AdWatchdog.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

int AdWatchdog::Start(float realSeconds, std::function<void()> onTimeout) {
  AdWatchdog& self = engine::Runtime::Current().Service<AdWatchdog>();
  const int id = self.nextId_++;
  self.timers_[id] = {engine::Time::realtimeSinceStartup() + realSeconds, std::move(onTimeout)};
  return id;
}

void AdWatchdog::Cancel(int& id) {
  const int which = std::exchange(id, 0);
  if (which == 0) return;
  // Looks the service up without creating it, so a late Cancel is harmless when no runtime exists.
  if (engine::Runtime* runtime = engine::Runtime::CurrentOrNull())
    if (AdWatchdog* self = runtime->FindService<AdWatchdog>()) self->timers_.erase(which);
}

void AdWatchdog::OnUpdate() {
  const double now = engine::Time::realtimeSinceStartup();
  // Expired actions are collected first, because an action may call Start or Cancel and change the
  // map. Cancelling a timer already collected here no longer stops it.
  std::vector<std::function<void()>> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->second.due <= now + 1e-5) {
      due.push_back(std::move(it->second.action));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& action : due) {
    try {
      if (action) action();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("VelmoTuCache advert watchdog action failed: ") + e.what());
    }
  }
}
