#pragma once
// Reads the format and length of a WAV or Ogg Vorbis file from its bytes, without decoding.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct SoundFileInfo {
  int channels = 0;
  int frequency = 0;       // samples per second
  long long samples = 0;   // per channel
  double seconds() const { return frequency > 0 ? static_cast<double>(samples) / frequency : 0.0; }
};

// Chooses the reader by the file's magic; on failure answers nothing and says why in `error`.
std::optional<SoundFileInfo> ReadSoundFileInfo(const std::vector<std::uint8_t>& bytes,
                                               std::string& error);

}  // namespace engine
