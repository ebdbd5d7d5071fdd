#pragma once
// Read-only resources by path under the resources folder, without extension
// ("Korvane/Config/ConfigLevels"), cached so repeated loads read the disk once.
// Absolute paths and paths that climb out with ".." are refused with a log line.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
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

  // One kind of typed resource (materials, meshes, textures, sounds, ...). The folder that
  // owns the type registers it from a static initialiser beside the type, so this core needs
  // no knowledge of render, audio or physics.
  struct Source {
    std::string_view path;        // as asked ("Materials/Red")
    std::filesystem::path file;   // the file found; empty for kinds without files
    std::string bytes;            // its contents

    // The path's last segment, which names the made resource ("Red").
    std::string name() const {
      size_t slash = path.find_last_of('/');
      return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }
  };
  struct Kind {
    std::string noun;                     // names the kind in log lines: "material"
    std::vector<std::string> extensions;  // none: made from the path alone (built-in meshes)
    // The resource from its source; null when it cannot be made (the maker logs why).
    std::function<std::shared_ptr<void>(const Source&)> make;
    LogLevel missing = LogLevel::Error;   // how a missing file is logged
  };
  // A second registration of a type is refused with a log line.
  static bool RegisterKind(std::type_index type, Kind kind);
  template <class T, class Make>
  static bool RegisterKind(std::string noun, std::vector<std::string> extensions, Make make) {
    return RegisterKind(typeid(T), {std::move(noun), std::move(extensions),
                                    [make](const Source& s) -> std::shared_ptr<void> {
                                      return std::const_pointer_cast<std::remove_const_t<T>>(make(s));
                                    }});
  }

  // A typed resource, cached by file so every user shares one object (editing a shared
  // material changes every renderer that uses it). Null (logged) when missing, refused,
  // unreadable or of a kind nobody registered.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadAsset(typeid(T), path));
  }
  static std::shared_ptr<void> LoadAsset(std::type_index type, std::string_view path);
  // The path a cached typed resource was loaded by; empty for anything else.
  static std::string PathOf(const void* asset);

  // Reads or writes a shared-resource field by its path. A missing field keeps the current
  // value; a resource that was not loaded by path is written as none (logged).
  template <class T>
  static void Field(Fields& f, std::string_view name, std::shared_ptr<T>& asset) {
    ResourceRef ref{asset ? PathOf(asset.get()) : std::string()};
    if (f.writing()) {
      if (asset && ref.empty()) NotAResource(name);
      f(name, ref);
      return;
    }
    std::string before = ref.path;
    f(name, ref);
    if (ref.path == before) return;
    asset = ref ? Load<T>(ref.path) : nullptr;
  }
  static void NotAResource(std::string_view field);

  // The file a path names, trying each extension; nothing when missing. Refused paths log.
  static std::optional<std::filesystem::path> Locate(std::string_view path,
                                                     std::initializer_list<const char*> extensions);
  // Whether a path stays inside the resources folder; `why` says what is wrong.
  static bool IsSafePath(std::string_view path, std::string* why = nullptr);

  // Drops cached resources nothing else holds; done on the next frame.
  static AsyncOperation UnloadUnusedAssets();
};

}  // namespace engine
