#include "engine/system/SystemSources.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/system/UrlOpener.h"
#include "engine/core/WallClock.h"

namespace engine {

// Each runtime starts from a different seed, as a fresh process would.
SystemSources::SystemSources()
    : random(static_cast<std::uint32_t>(WallClock().UnixMicroseconds())),
      urlOpener(std::make_shared<DesktopUrlOpener>()) {}

SystemSources::~SystemSources() = default;

SystemSources* SystemSources::Find() {
  Runtime* r = Runtime::CurrentOrNull();
  return r ? &r->Service<SystemSources>() : nullptr;
}

SystemSources& SystemSources::Get() { return Runtime::Current().Service<SystemSources>(); }

}  // namespace engine
