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

  // Writes the file in place and fsyncs it, without the rename: for files whose own name
  // is already a temporary one. Failures are logged; false.
  static bool WriteInPlace(const std::filesystem::path& path, std::string_view contents);

  // Makes the entries of a folder (new names, renames, removals) durable. False on failure.
  static bool SyncFolder(const std::filesystem::path& folder);

  // The whole file; nothing when it does not exist or cannot be read (logged).
  static std::optional<std::string> Read(const std::filesystem::path& path);

  // Renames a damaged file to "NAME.damaged-<unix time>" beside it and logs why.
  // Answers the new path, or an empty path when the rename failed (logged).
  static std::filesystem::path MoveAside(const std::filesystem::path& path,
                                         std::string_view reason);
  // Keeps a copy of a damaged file's contents as "NAME.damaged-<unix time>" beside it,
  // leaving the file in place. Answers the copy's path, or an empty path (logged).
  static std::filesystem::path CopyAside(const std::filesystem::path& path,
                                         std::string_view contents, std::string_view reason);
};

}  // namespace engine
