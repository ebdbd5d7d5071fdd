/*
 * Sends a failure's title and text, from a caller or from the terminate handler just before abort,
 * to the error log and to one report file.
 */
#include "sdk/CrashReporter.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace sdk {

namespace {

std::atomic<bool> installed{false};

[[noreturn]] void OnTerminate() {
  std::string what = "unknown";
  // Terminate can also run with no active exception, and a thrown value need not derive from
  // std::exception; both leave the text as "unknown".
  if (auto e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      what = ex.what();
    } catch (...) {
    }
  }
  CrashReporter::ReportException("uncaught exception", what);
  std::abort();
}

}  // namespace

void CrashReporter::InstallExceptionHandler() {
  // The exchange lets one caller through, so repeated or concurrent calls set the handler once.
  if (installed.exchange(true)) return;
  std::set_terminate(OnTerminate);
}

bool CrashReporter::IsHandlerInstalled() { return installed; }

void CrashReporter::ReportException(std::string_view title, std::string_view message) {
  std::string text = std::string(title) + ": " + std::string(message);
  engine::Log::Error("CrashReporter " + text);
  engine::AtomicFile::Write(std::filesystem::path(engine::Application::persistentDataPath()) / kReportFile,
                            text + "\n");
}

}  // namespace sdk
