#pragma once
// The launch's A/B start: triggers the publisher's preset diversions once per launch.
#include "core/Singleton.h"

namespace mainland {

class ABTestManager : public Korvane::Singleton<ABTestManager> {
 public:
  void Init();
};

}  // namespace mainland
