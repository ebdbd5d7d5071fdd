#pragma once
// Read-only resources by path under the resources folder, without extension
// ("Korvane/Config/ConfigLevels"), cached so repeated loads read the disk once.
// Absolute paths and paths that climb out with ".." are refused with a log line.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"
#include "engine/core/ResourceRef.h"
#include "engine/core/Template.h"

namespace engine {

class Resources {
 public:
  // A text resource: ".csv", ".txt", ".json" or ".xml" (or the path as given, when it names a
  // file). Nothing (logged) when it is missing or refused.
  static std::optional<std::string> LoadText(std::string_view path);
  // An object template "<path>.json", usually under "Prefabs/"; invalid (logged) when it is
  // missing, refused or malformed.
  static Template LoadTemplate(std::string_view path);
  static Template LoadTemplate(const ResourceRef& ref) { return LoadTemplate(ref.path); }

  // The file a path names, trying each extension; nothing when missing. Refused paths log.
  static std::optional<std::filesystem::path> Locate(std::string_view path,
                                                     std::initializer_list<const char*> extensions);
  // Whether a path stays inside the resources folder; `why` says what is wrong.
  static bool IsSafePath(std::string_view path, std::string* why = nullptr);

  // Drops cached resources nothing else holds; done on the next frame.
  static AsyncOperation UnloadUnusedAssets();
};

}  // namespace engine
