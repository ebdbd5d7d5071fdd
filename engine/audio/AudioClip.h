#pragma once
// A sound resource: the encoded file (WAV or Ogg Vorbis) with its format and length.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // Sounds load by resource path like every kind: Resources::Load<const AudioClip>
  // ("Sounds/tnt_bomb" tries .wav, then .ogg).
  // A clip from a file's bytes; null, with a log line, when they are not a readable sound.
  static AudioClipPtr FromMemory(std::string name, std::vector<std::uint8_t> bytes);

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  long long samples() const { return samples_; }
  // The file as stored; the device backend decodes it.
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::uint64_t id() const { return id_; }

 private:
  AudioClip() = default;

  std::string name_;
  std::vector<std::uint8_t> bytes_;
  float length_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  long long samples_ = 0;
  std::uint64_t id_ = 0;
};

}  // namespace engine
