/*
 * Reads and writes whole files through POSIX descriptors and std::filesystem, reporting failures
 * through the log and the return value. Write fills a temporary file beside the target, flushes it
 * and renames it over the target, while WriteInPlace truncates and fills the named file directly.
 * MoveAside and CopyAside both take a free name from DamagedName and preserve a damaged file under
 * it, the first by renaming, the second by passing contents the caller already holds to Write.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int err) { return std::system_category().message(err); }

void LogWriteFailure(const fs::path& path, std::string_view step, int err) {
  Log::Error("Could not write '" + path.string() + "' (" + std::string(step) +
             "): " + ErrnoText(err));
}

// One write() may take only part of the data: if 4096 of 10000 bytes go out, the loop advances the
// pointer and asks for the other 5904. An interrupted call (EINTR) is repeated; on another error
// errno is left for the caller to report. Empty contents succeed without a call.
bool WriteAll(int fd, std::string_view contents) {
  const char* data = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// A free name for a damaged copy beside the file; two within one second must not collide.
fs::path DamagedName(const fs::path& path) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::string base =
      path.string() + ".damaged-" +
      std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
  fs::path target = base;
  // The first name has no counter; if it is taken the suffixes run "-2", "-3" and on until one is
  // free.
  for (int n = 2; fs::exists(target); ++n) target = base + "-" + std::to_string(n);
  return target;
}

}  // namespace

// Makes renames durable; without it a power cut may bring back the old name.
bool AtomicFile::SyncFolder(const fs::path& folder) {
  // An empty path stands for the current folder, as for a bare file name. A folder can only be
  // opened for reading, which is enough for fsync.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool AtomicFile::WriteInPlace(const fs::path& path, std::string_view contents) {
  // O_TRUNC discards the old contents at once, so a failure after this point leaves a partial file
  // under the given name. A newly created file gets access for its owner only.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    LogWriteFailure(path, "open", errno);
    return false;
  }
  auto fail = [&](std::string_view step) {
    // errno is saved first because close() may overwrite it before the message is built.
    const int err = errno;
    if (fd >= 0) ::close(fd);
    LogWriteFailure(path, step, err);
    return false;
  };
  if (!WriteAll(fd, contents)) return fail("write");
  if (::fsync(fd) != 0) return fail("fsync");
  const int closed = ::close(fd);
  // Marks the descriptor as given up even when close() failed, so that fail() does not close it a
  // second time; the number could by then belong to another file.
  fd = -1;
  if (closed != 0) return fail("close");
  return true;
}

bool AtomicFile::Write(const fs::path& path, std::string_view contents) {
  fs::path folder = path.parent_path();
  // A bare file name has no parent path, and the steps below need a real folder to create, write
  // in and sync.
  if (folder.empty()) folder = ".";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    Log::Error("Could not write '" + path.string() + "' (create folder): " + ec.message());
    return false;
  }

  // The temporary file sits in the target's folder because rename() cannot cross file systems.
  // mkstemp needs a name ending in six X's in a writable, zero-terminated buffer, and replaces the
  // X's with the name it picked.
  std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    LogWriteFailure(path, "create temporary file", errno);
    return false;
  }
  const fs::path temp(name.data());

  // Every failure from here on closes the descriptor if still open and removes the temporary file.
  // The error code comes in as an argument, taken before those calls can change errno.
  auto fail = [&](std::string_view step, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    LogWriteFailure(path, step, err);
    return false;
  };
  if (!WriteAll(fd, contents)) return fail("write", errno);
  // The data must reach the disk before the rename; otherwise a power cut could leave the new name
  // pointing at an incomplete file.
  if (::fsync(fd) != 0) return fail("fsync", errno);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail("close", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", errno);

  if (!SyncFolder(folder)) {
    // The new file is already in place; only its durability is in doubt.
    Log::Warning("Could not sync folder '" + folder.string() + "' after writing '" +
                 path.string() + "': " + ErrnoText(errno));
  }
  return true;
}

std::optional<std::string> AtomicFile::Read(const fs::path& path) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  // Tested before ec, because a missing file may set ec as well, and absence is a normal answer
  // that is not logged.
  if (status.type() == fs::file_type::not_found) return std::nullopt;
  if (ec || status.type() != fs::file_type::regular) {
    Log::Error("Could not read '" + path.string() + "': not a readable file");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) {
    Log::Error("Could not read '" + path.string() + "': " + ErrnoText(errno));
    return std::nullopt;
  }
  std::ostringstream out;
  // Inserting an empty stream buffer sets failbit on the output, so without this check an empty
  // file would count as a read failure instead of giving an empty text.
  if (in.peek() != std::ifstream::traits_type::eof()) out << in.rdbuf();
  if (in.bad() || out.fail()) {
    Log::Error("Could not read '" + path.string() + "'");
    return std::nullopt;
  }
  return std::move(out).str();
}

fs::path AtomicFile::MoveAside(const fs::path& path, std::string_view reason) {
  const fs::path target = DamagedName(path);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) {
    Log::Error("Could not move damaged file '" + path.string() + "' aside (" +
               std::string(reason) + "): " + ec.message());
    return {};
  }
  Log::Warning("Damaged file '" + path.string() + "' (" + std::string(reason) +
               ") moved aside to '" + target.string() + "'");
  return target;
}

// Takes the contents from the caller and does not read the file again, so the copy holds exactly
// what was judged damaged.
fs::path AtomicFile::CopyAside(const fs::path& path, std::string_view contents,
                               std::string_view reason) {
  const fs::path target = DamagedName(path);
  if (!Write(target, contents)) {
    Log::Error("Could not keep a copy of damaged file '" + path.string() + "' (" +
               std::string(reason) + ")");
    return {};
  }
  Log::Warning("Damaged file '" + path.string() + "' (" + std::string(reason) +
               ") kept as '" + target.string() + "'");
  return target;
}

}  // namespace engine
