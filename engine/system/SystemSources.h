#pragma once
// The runtime's injectable outside sources: wall clock and time zone, the shared random
// generator, and the link opener. Tests replace them through Calendar, Random and
// Application::OpenURL's Use.

#include <memory>

#include "engine/core/RuntimeService.h"
#include "engine/system/RandomSource.h"

namespace engine {

class UrlOpener;
class WallClock;

class SystemSources : public RuntimeService {
 public:
  SystemSources();
  ~SystemSources() override;

  // The current runtime's sources, made on first use; null without a runtime.
  static SystemSources* Find();
  static SystemSources& Get();

  std::shared_ptr<WallClock> wallClock;  // null: the machine's
  RandomSource random;
  std::shared_ptr<UrlOpener> urlOpener;
};

}  // namespace engine
