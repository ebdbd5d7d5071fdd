#include "engine/audio/AudioClip.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/SoundFileInfo.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::atomic<std::uint64_t> nextClipId{1};

bool IsSafeResourcePath(const std::filesystem::path& path) {
  if (path.empty() || path.is_absolute()) return false;
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

}  // namespace

AudioClipPtr AudioClip::Load(const std::string& path) {
  namespace fs = std::filesystem;
  if (!IsSafeResourcePath(path)) {
    Log::Error("AudioClip: refused resource path \"" + path + "\"");
    return nullptr;
  }
  for (const char* ext : {".wav", ".ogg"}) {
    fs::path file = fs::path(Application::resourcesPath()) / (path + ext);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      Log::Error("AudioClip: cannot read " + file.string());
      return nullptr;
    }
    return FromMemory(fs::path(path).filename().string(), std::move(bytes));
  }
  Log::Error("AudioClip: no sound \"" + path + "\" (.wav or .ogg) in " + Application::resourcesPath());
  return nullptr;
}

AudioClipPtr AudioClip::FromMemory(std::string name, std::vector<std::uint8_t> bytes) {
  std::string error;
  std::optional<SoundFileInfo> info = ReadSoundFileInfo(bytes, error);
  if (!info) {
    Log::Error("AudioClip: \"" + name + "\" is not a readable sound: " + error);
    return nullptr;
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->bytes_ = std::move(bytes);
  clip->frequency_ = info->frequency;
  clip->channels_ = info->channels;
  clip->samples_ = info->samples;
  clip->length_ = static_cast<float>(info->seconds());
  clip->id_ = nextClipId++;
  return clip;
}

}  // namespace engine
