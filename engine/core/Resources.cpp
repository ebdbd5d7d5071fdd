#include "engine/core/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneDocument.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/Mesh.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Texture.h"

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

// The cached typed resource, or the one `make` gives for the file (cached when not null).
template <class T, class Make>
std::shared_ptr<T> CachedAsset(const char* kind, const std::string& file, std::string_view path,
                               Make make) {
  ResourceCache* cache = Cache();
  std::string key = std::string(kind) + ':' + file;
  if (cache)
    if (auto it = cache->assets.find(key); it != cache->assets.end())
      return std::static_pointer_cast<T>(it->second.asset);
  std::shared_ptr<T> made = make();
  if (made && cache) cache->assets[key] = {made, std::string(path)};
  return made;
}

// Width and height from a PNG's header chunk; false when the bytes are not a PNG.
bool PngSize(const std::string& bytes, int& width, int& height) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 24 || bytes.compare(0, 8, reinterpret_cast<const char*>(kSignature), 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return false;
  auto be32 = [&bytes](size_t at) {
    std::uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  std::uint32_t w = be32(16), h = be32(20);
  // PNG limits each side to 2^31 - 1; zero is not a valid size.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

std::string LastSegment(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::shared_ptr<Material> Resources::LoadMaterial(std::string_view path) {
  std::string name(path);
  auto file = Locate(path, {".json"});
  if (!file) {
    if (IsSafePath(path)) Log::Error("Resources: no material '" + name + "'");
    return nullptr;
  }
  return CachedAsset<Material>("material", file->string(), path, [&]() -> std::shared_ptr<Material> {
    auto text = ReadFile(*file);
    if (!text) {
      Log::Error("Resources: cannot read '" + file->string() + "'");
      return nullptr;
    }
    return MaterialFile::Parse(*text, name);
  });
}

std::shared_ptr<Mesh> Resources::LoadMesh(std::string_view path) {
  std::string name(path);
  MeshPtr (*make)() = nullptr;
  if (path == "builtin/Cube")
    make = [] { return CreateCubeMesh(); };
  else if (path == "builtin/Quad")
    make = [] { return CreateQuadMesh(); };
  if (!make) {
    Log::Error("Resources: no mesh '" + name + "' (meshes are \"builtin/Cube\" or \"builtin/Quad\")");
    return nullptr;
  }
  return CachedAsset<Mesh>("mesh", name, path, [&] {
    MeshPtr mesh = make();
    mesh->name = LastSegment(path);
    return mesh;
  });
}

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view path) {
  std::string name(path);
  auto file = Locate(path, {".png"});
  if (!file) {
    if (IsSafePath(path)) Log::Error("Resources: no texture '" + name + "'");
    return nullptr;
  }
  return CachedAsset<Texture2D>("texture", file->string(), path, [&]() -> std::shared_ptr<Texture2D> {
    auto bytes = ReadFile(*file);
    int w = 0, h = 0;
    if (!bytes || !PngSize(*bytes, w, h)) {
      Log::Error("Resources: texture '" + name + "' (" + file->string() + ") is not a readable PNG");
      return nullptr;
    }
    auto texture = std::make_shared<Texture2D>();
    texture->width = w;
    texture->height = h;
    texture->name = LastSegment(path);
    texture->path = name;
    return texture;
  });
}

std::optional<Sprite> Resources::LoadSprite(std::string_view path) {
  std::shared_ptr<Texture2D> texture = LoadTexture(path);
  if (!texture) return std::nullopt;
  Sprite sprite;
  sprite.name = texture->name;
  sprite.texturePath = std::string(path);
  sprite.rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  return sprite;
}

std::shared_ptr<const AudioClip> Resources::LoadAudioClip(std::string_view path) {
  auto file = Locate(path, {".wav", ".ogg"});
  std::string name(path);
  if (!file) {
    if (IsSafePath(path)) Log::Error("Resources: no sound '" + name + "'");
    return nullptr;
  }
  return CachedAsset<AudioClip>("clip", file->string(), path, [&]() -> std::shared_ptr<AudioClip> {
    auto bytes = ReadFile(*file);
    if (!bytes) {
      Log::Error("Resources: cannot read '" + file->string() + "'");
      return nullptr;
    }
    return std::const_pointer_cast<AudioClip>(AudioClip::FromMemory(
        file->filename().string(), std::vector<std::uint8_t>(bytes->begin(), bytes->end())));
  });
}

std::shared_ptr<PhysicMaterial> Resources::LoadPhysicMaterial(std::string_view path) {
  std::string name(path);
  auto file = Locate(path, {".json"});
  if (!file) {
    if (IsSafePath(path)) Log::Error("Resources: no physic material '" + name + "'");
    return nullptr;
  }
  return CachedAsset<PhysicMaterial>("physic", file->string(), path, [&]() -> std::shared_ptr<PhysicMaterial> {
    auto text = ReadFile(*file);
    nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object()) {
      Log::Error("Resources: physic material '" + name + "' (" + file->string() +
                 ") is not a JSON object");
      return nullptr;
    }
    auto material = std::make_shared<PhysicMaterial>();
    material->name = LastSegment(path);
    Fields reader = Fields::Reader(doc, nullptr, {file->string(), name, "PhysicMaterial"});
    material->Serialize(reader);
    return material;
  });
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
