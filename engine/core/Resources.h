#pragma once
// Read-only resources by path under the resources folder, without extension
// ("Korvane/Config/ConfigLevels"), cached so repeated loads read the disk once.
// Absolute paths and paths that climb out with ".." are refused with a log line.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Fields.h"
#include "engine/core/ResourceRef.h"
#include "engine/core/Template.h"
#include "engine/ui/Sprite.h"

namespace engine {

class AudioClip;
class Material;
class Mesh;
class Texture2D;
struct PhysicMaterial;

class Resources {
 public:
  // A text resource: ".csv", ".txt", ".json" or ".xml" (or the path as given, when it names a
  // file). Nothing (logged) when it is missing or refused.
  static std::optional<std::string> LoadText(std::string_view path);
  // An object template "<path>.json", usually under "Prefabs/"; invalid (logged) when it is
  // missing, refused or malformed.
  static Template LoadTemplate(std::string_view path);
  static Template LoadTemplate(const ResourceRef& ref) { return LoadTemplate(ref.path); }

  // Typed loads, cached by path so every user shares one object (editing a shared material
  // changes every renderer that uses it). Null (logged) when missing, refused or unreadable.
  //
  // A material "<path>.json" (see MaterialFile).
  static std::shared_ptr<Material> LoadMaterial(std::string_view path);
  // A built-in mesh: "builtin/Cube" or "builtin/Quad".
  static std::shared_ptr<Mesh> LoadMesh(std::string_view path);
  // A texture "<path>.png": its size from the file; the window backend loads the pixels.
  static std::shared_ptr<Texture2D> LoadTexture(std::string_view path);
  // A sprite covering the whole texture "<path>.png"; nothing (logged) when missing.
  static std::optional<Sprite> LoadSprite(std::string_view path);
  // A sound "<path>.wav" or "<path>.ogg".
  static std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view path);
  // A surface material "<path>.json" of PhysicMaterial fields, usually under "PhysicMaterials/".
  static std::shared_ptr<PhysicMaterial> LoadPhysicMaterial(std::string_view path);
  // The path a cached typed resource was loaded by; empty for anything else.
  static std::string PathOf(const void* asset);

  // Reads or writes a shared-resource field by its path. A missing field keeps the current
  // value; a resource that was not loaded by path is written as none (logged).
  template <class T, class Load>
  static void Field(Fields& f, std::string_view name, std::shared_ptr<T>& asset, Load load) {
    ResourceRef ref{asset ? PathOf(asset.get()) : std::string()};
    if (f.writing()) {
      if (asset && ref.empty()) NotAResource(name);
      f(name, ref);
      return;
    }
    std::string before = ref.path;
    f(name, ref);
    if (ref.path == before) return;
    asset = ref ? load(ref.path) : nullptr;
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
