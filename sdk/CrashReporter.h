#pragma once
// The crash reporter: takes a caught exception or a message with a title, and after
// InstallExceptionHandler writes a report file into the data folder when the process dies
// of an uncaught exception.
#include <string>
#include <string_view>

namespace sdk {

class CrashReporter {
 public:
  static constexpr const char* kReportFile = "crash_report.txt";
  static void InstallExceptionHandler();
  static bool IsHandlerInstalled();
  static void ReportException(std::string_view title, std::string_view message);
};

}  // namespace sdk
