/*
 * Turns a resource path into a shared object through one route: LoadCached locates the file for
 * kinds that have one, looks in the current runtime's cache, and on a miss reads the bytes and
 * calls the kind's maker. Text and templates use two built-in kinds, while LoadAsset finds the
 * others by type among those registered earlier. Objects travel as untyped pointers, so the cache
 * key and the caller must agree on the kind. With no runtime, loading still works but nothing is
 * cached.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneDocument.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

ResourceCache* Cache() {
  Runtime* r = Runtime::CurrentOrNull();
  return r ? &r->Service<ResourceCache>() : nullptr;
}

std::optional<std::string> ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

std::unordered_map<std::type_index, Resources::Kind>& Kinds() {
  // Created on first use, because static initialisers in other source files register kinds in no
  // fixed order.
  static std::unordered_map<std::type_index, Resources::Kind> kinds;
  return kinds;
}

std::optional<fs::path> LocateAny(std::string_view path, const std::vector<std::string>& extensions) {
  std::string why;
  if (!Resources::IsSafePath(path, &why)) {
    Log::Error("Resources: refused '" + std::string(path) + "': " + why);
    return std::nullopt;
  }
  fs::path given = fs::path(Application::resourcesPath()) / std::string(path);
  std::error_code ec;
  // A path that already names a file wins. Otherwise extensions are appended, not substituted, so
  // 'Levels/v1.2' is tried as 'Levels/v1.2.csv' rather than 'Levels/v1.csv'.
  if (given.has_extension() && fs::is_regular_file(given, ec)) return given;
  for (const std::string& ext : extensions) {
    fs::path candidate = given;
    candidate += ext;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

// The steps every kind shares: locate the file (logging a missing or refused one), answer
// the cached object, else read the file and make it, caching what was made.
std::shared_ptr<void> LoadCached(const Resources::Kind& kind, std::string_view path) {
  Resources::Source source{path, {}, {}};
  // The noun keeps kinds apart: one .json file loaded as text and as a template gets two entries,
  // so the cast back from void meets the right type. Two kinds must therefore not share a noun.
  std::string key = kind.noun + ':';
  if (kind.extensions.empty()) {
    key += path;
  } else {
    auto file = LocateAny(path, kind.extensions);
    if (!file) {
      // LocateAny has already logged a refused path, so this reports missing files alone.
      if (Resources::IsSafePath(path))
        Log::Write(kind.missing, "Resources: no " + kind.noun + " '" + std::string(path) + "'");
      return nullptr;
    }
    source.file = std::move(*file);
    // Keyed by the file found, so 'Config/A' and 'Config/A.json' share one entry when they lead to
    // the same file.
    key += source.file.string();
  }
  ResourceCache* cache = Cache();
  if (cache)
    if (auto it = cache->assets.find(key); it != cache->assets.end()) return it->second.asset;
  if (!source.file.empty()) {
    auto bytes = ReadFile(source.file);
    if (!bytes) {
      Log::Error("Resources: cannot read '" + source.file.string() + "'");
      return nullptr;
    }
    source.bytes = std::move(*bytes);
  }
  std::shared_ptr<void> made = kind.make(source);
  // A failed make is not cached, so the next load tries again. The path kept is the one from the
  // load that made the asset, which PathOf later answers.
  if (made && cache) cache->assets[key] = {made, std::string(path)};
  return made;
}

const Resources::Kind kTextKind{
    "text resource", {".csv", ".txt", ".json", ".xml"},
    [](const Resources::Source& s) -> std::shared_ptr<void> {
      return std::make_shared<std::string>(s.bytes);
    },
    LogLevel::Warning};

const Resources::Kind kTemplateKind{
    "template", {".json"}, [](const Resources::Source& s) -> std::shared_ptr<void> {
      std::string name(s.path);
      auto parsed = SceneDocument::Parse(s.bytes, name + ".json");
      for (const std::string& w : parsed.warnings) Log::Warning(w);
      if (!parsed.document) {
        Log::Error("Resources: template '" + name + "' (" + s.file.string() +
                   ") is malformed: " + parsed.error);
        return nullptr;
      }
      return std::make_shared<SceneDocument>(std::move(*parsed.document));
    }};

}  // namespace

bool Resources::RegisterKind(std::type_index type, Kind kind) {
  // try_emplace leaves an existing entry alone, so the first registration stays in force.
  auto [it, fresh] = Kinds().try_emplace(type, std::move(kind));
  if (!fresh) Log::Error("Resources: the " + it->second.noun + " kind is registered twice");
  return fresh;
}

std::shared_ptr<void> Resources::LoadAsset(std::type_index type, std::string_view path) {
  auto it = Kinds().find(type);
  if (it == Kinds().end()) {
    Log::Error("Resources: no loader for the kind of '" + std::string(path) + "' (" +
               type.name() + ")");
    return nullptr;
  }
  return LoadCached(it->second, path);
}

std::string Resources::PathOf(const void* asset) {
  ResourceCache* cache = Cache();
  if (!asset || !cache) return {};
  for (const auto& [key, entry] : cache->assets)
    if (entry.asset.get() == asset) return entry.path;
  return {};
}

void Resources::NotAResource(std::string_view field) {
  Log::Warning("Resources: field '" + std::string(field) +
               "' holds an asset that was not loaded by path; written as none");
}

bool Resources::IsSafePath(std::string_view path, std::string* why) {
  auto refuse = [why](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  if (path.empty()) return refuse("the path is empty");
  if (path.find('\0') != std::string_view::npos) return refuse("the path holds a NUL character");
  fs::path p{std::string(path)};
  if (p.is_absolute() || p.has_root_directory() || path.front() == '/' || path.front() == '\\')
    return refuse("absolute paths are not resources");
  // Compares whole segments, so 'a/../b' is refused while 'a..b' passes.
  for (const fs::path& part : p)
    if (part == "..") return refuse("the path climbs out of the resources folder");
  // Where a backslash is an ordinary character, '..\x' is a single segment that passes the check
  // above, so it is refused here.
  if (std::string_view(path).find('\\') != std::string_view::npos)
    return refuse("use '/' between folders");
  return true;
}

std::optional<fs::path> Resources::Locate(std::string_view path,
                                          std::initializer_list<const char*> extensions) {
  return LocateAny(path, std::vector<std::string>(extensions.begin(), extensions.end()));
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto text = std::static_pointer_cast<const std::string>(LoadCached(kTextKind, path));
  if (!text) return std::nullopt;
  return *text;
}

Template Resources::LoadTemplate(std::string_view path) {
  auto document = std::static_pointer_cast<const SceneDocument>(LoadCached(kTemplateKind, path));
  if (!document) return {};
  return Template(document, std::string(path));
}

AsyncOperation Resources::UnloadUnusedAssets() {
  AsyncOperation op;
  // With a runtime the operation finishes in the cache's next update; without one there is nothing
  // to free, so it finishes at once.
  if (ResourceCache* cache = Cache())
    cache->QueueRelease(op);
  else
    op.Finish();
  return op;
}

}  // namespace engine
