#pragma once
// The runtime's injectable outside sources: the shared random generator and the link opener
// (the wall clock is the core's Calendar). Tests replace them through Random and
// Application::UseUrlOpener.

#include <memory>

#include "engine/core/RuntimeService.h"
#include "engine/system/RandomSource.h"

namespace engine {

class UrlOpener;

class SystemSources : public RuntimeService {
 public:
  SystemSources();
  ~SystemSources() override;

  // The current runtime's sources, made on first use; null without a runtime.
  static SystemSources* Find();
  static SystemSources& Get();

  RandomSource random;
  std::shared_ptr<UrlOpener> urlOpener;
};

}  // namespace engine
