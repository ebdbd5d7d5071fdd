/*
 * Checks and pairs up a flat parameter list, then hands the resulting map to SDKUtil::Record.
 */
#include "sdk/TLog.h"

#include "engine/core/Log.h"
#include "sdk/SDKUtil.h"

namespace Korvane {

void TLog::Add(const std::string& path, const std::string& eventValue, const std::vector<std::string>& parameters) {
  if (parameters.size() % 2 != 0) {
    engine::Log::Error("TLog.Add() parameters count should be even!");
    return;
  }
  std::map<std::string, std::string> sDic;
  // The even count checked above keeps i + 1 in range.
  for (size_t i = 0; i < parameters.size(); i += 2) sDic[parameters[i]] = parameters[i + 1];
  SDKUtil::Record(path, eventValue, sDic);
}

}  // namespace Korvane
