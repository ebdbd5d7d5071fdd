#include "sdk/LogUtil.h"

#include "engine/core/Application.h"

namespace Velmo {

template <class Owner>
std::filesystem::path StaticLogger<Owner>::GetFilePath() {
  return engine::Application::persistentDataPath();
}

// Each made once, thread-safely, by whichever thread logs first; it lives as long as the
// process.
QueuedFileLogger& LogUtil::Get() {
  static QueuedFileLogger logger(GetFilePath());
  return logger;
}

template class StaticLogger<LogUtil>;
template class StaticLogger<tamber::LogUtil>;

}  // namespace Velmo

namespace tamber {

Velmo::QueuedFileLogger& LogUtil::Get() {
  static Velmo::QueuedFileLogger logger(GetFilePath());
  return logger;
}

}  // namespace tamber
