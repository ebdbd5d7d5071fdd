#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>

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

}  // namespace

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
  for (const fs::path& part : p)
    if (part == "..") return refuse("the path climbs out of the resources folder");
  if (std::string_view(path).find('\\') != std::string_view::npos)
    return refuse("use '/' between folders");
  return true;
}

std::optional<fs::path> Resources::Locate(std::string_view path,
                                          std::initializer_list<const char*> extensions) {
  std::string why;
  if (!IsSafePath(path, &why)) {
    Log::Error("Resources: refused '" + std::string(path) + "': " + why);
    return std::nullopt;
  }
  fs::path root = Application::resourcesPath();
  fs::path given = root / std::string(path);
  std::error_code ec;
  if (given.has_extension() && fs::is_regular_file(given, ec)) return given;
  for (const char* ext : extensions) {
    fs::path candidate = given;
    candidate += ext;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto file = Locate(path, {".csv", ".txt", ".json", ".xml"});
  if (!file) {
    if (IsSafePath(path)) Log::Warning("Resources: no text resource '" + std::string(path) + "'");
    return std::nullopt;
  }
  ResourceCache* cache = Cache();
  std::string key = file->string();
  if (cache)
    if (auto it = cache->texts.find(key); it != cache->texts.end()) return *it->second;
  auto text = ReadFile(*file);
  if (!text) {
    Log::Error("Resources: cannot read '" + key + "'");
    return std::nullopt;
  }
  if (cache) cache->texts[key] = std::make_shared<const std::string>(*text);
  return text;
}

Template Resources::LoadTemplate(std::string_view path) {
  auto file = Locate(path, {".json"});
  std::string name(path);
  if (!file) {
    if (IsSafePath(path)) Log::Error("Resources: no template '" + name + "'");
    return {};
  }
  ResourceCache* cache = Cache();
  std::string key = file->string();
  if (cache)
    if (auto it = cache->templates.find(key); it != cache->templates.end())
      return Template(it->second, name);
  auto text = ReadFile(*file);
  if (!text) {
    Log::Error("Resources: cannot read '" + key + "'");
    return {};
  }
  auto parsed = SceneDocument::Parse(*text, name + ".json");
  for (const std::string& w : parsed.warnings) Log::Warning(w);
  if (!parsed.document) {
    Log::Error("Resources: template '" + name + "' (" + key + ") is malformed: " + parsed.error);
    return {};
  }
  auto document = std::make_shared<const SceneDocument>(std::move(*parsed.document));
  if (cache) cache->templates[key] = document;
  return Template(document, name);
}

AsyncOperation Resources::UnloadUnusedAssets() {
  AsyncOperation op;
  if (ResourceCache* cache = Cache())
    cache->QueueRelease(op);
  else
    op.Finish();
  return op;
}

}  // namespace engine
