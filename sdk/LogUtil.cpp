#include "sdk/LogUtil.h"

#include "engine/core/Application.h"

namespace Velmo {

std::filesystem::path LogUtil::GetFilePath() { return engine::Application::persistentDataPath(); }

// Made once, thread-safely, by whichever thread logs first; it lives as long as the process.
QueuedFileLogger& LogUtil::Get() {
  static QueuedFileLogger logger(GetFilePath());
  return logger;
}

}  // namespace Velmo

namespace tamber {

Velmo::QueuedFileLogger& LogUtil::Get() {
  static Velmo::QueuedFileLogger logger(GetFilePath());
  return logger;
}

}  // namespace tamber
