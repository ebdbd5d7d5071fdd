#pragma once
// Deadlines in real time for advert loads and shows that the SDK may never answer: a timer
// that is not cancelled in time runs its action on the main thread, once. Per runtime; main
// thread only.
#include <functional>
#include <map>

#include "engine/core/RuntimeService.h"

class AdWatchdog : public engine::RuntimeService {
 public:
  static int Start(float realSeconds, std::function<void()> onTimeout);
  // An unknown or finished timer changes nothing; the id reads 0 afterwards.
  static void Cancel(int& id);

  void OnUpdate() override;

 private:
  struct Timer {
    double due;
    std::function<void()> action;
  };
  std::map<int, Timer> timers_;
  int nextId_ = 1;
};
