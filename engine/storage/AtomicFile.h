#pragma once
// Whole-file reads and crash-safe replacing writes for the player's data files.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
 public:
  // Replaces the file with the contents so that a crash leaves either the old
  // or the new file: temporary file in the same folder, fsync, rename, fsync of
  // the folder. Creates the folder when missing. Failures are logged; false.
  static bool Write(const std::filesystem::path& path, std::string_view contents);

  // The whole file; nothing when it does not exist or cannot be read (logged).
  static std::optional<std::string> Read(const std::filesystem::path& path);

  // Renames a damaged file to "NAME.damaged-<unix time>" beside it and logs why.
  // Answers the new path, or an empty path when the rename failed (logged).
  static std::filesystem::path MoveAside(const std::filesystem::path& path,
                                         std::string_view reason);
};

}  // namespace engine
