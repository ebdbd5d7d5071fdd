/*
 * Turns the bytes of a .wav or .ogg resource into an AudioClip: the registered loader copies them
 * into FromMemory, which keeps them unchanged and takes frequency, channels, samples and length
 * from what ReadSoundFileInfo finds.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>

#include "engine/audio/SoundFileInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

std::atomic<std::uint64_t> nextClipId{1};

// A sound "<path>.wav" or "<path>.ogg", named after the path's last segment.
[[maybe_unused]] const bool kClips = Resources::RegisterKind<const AudioClip>(
    "sound", {".wav", ".ogg"}, [](const Resources::Source& s) {
      return AudioClip::FromMemory(s.name(), std::vector<std::uint8_t>(s.bytes.begin(), s.bytes.end()));
    });

}  // namespace

AudioClipPtr AudioClip::FromMemory(std::string name, std::vector<std::uint8_t> bytes) {
  std::string error;
  std::optional<SoundFileInfo> info = ReadSoundFileInfo(bytes, error);
  // Unreadable bytes are logged and give null, without using up an id.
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
  // The counter is atomic, so clips made on different threads never share an id.
  clip->id_ = nextClipId++;
  return clip;
}

}  // namespace engine
