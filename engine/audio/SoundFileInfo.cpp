/*
 * Picks a reader by the first four bytes, then takes channels, rate and sample count from the
 * headers alone. The WAV reader walks the chunks up to the audio data; the Ogg reader takes the
 * format from the first page and the length from the last page that carries a position. Failures
 * return nothing and set the error text.
 */
#include "engine/audio/SoundFileInfo.h"

#include <cstring>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Both readers are little-endian and check no bounds, so callers make sure the bytes exist. For
// U32, the bytes 44 AC 00 00 give 0xAC44, or 44100.
std::uint32_t U16(const Bytes& b, size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t U32(const Bytes& b, size_t at) {
  // The top byte is widened to unsigned first, as shifting a byte of 128 or more by 24 would
  // overflow a signed int.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
// Answers false when fewer than four bytes are left, so it can be called on an empty file.
bool Tag(const Bytes& b, size_t at, const char* tag) {
  return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

std::optional<SoundFileInfo> ReadWav(const Bytes& b, std::string& error) {
  if (b.size() < 12 || !Tag(b, 8, "WAVE")) {
    error = "not a WAVE file";
    return std::nullopt;
  }
  SoundFileInfo info;
  int blockAlign = 0;
  bool haveFormat = false;
  // Chunks begin after the 12 bytes of RIFF tag, size and WAVE tag; each has a 4-byte tag and a
  // 4-byte body size.
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::uint32_t size = U32(b, at + 4);
    size_t body = at + 8;
    if (Tag(b, at, "fmt ")) {
      if (size < 16 || body + 16 > b.size()) {
        error = "short format chunk";
        return std::nullopt;
      }
      std::uint32_t encoding = U16(b, body);
      // PCM, IEEE float and the extensible header (whose sub-format we trust the decoder with).
      if (encoding != 1 && encoding != 3 && encoding != 0xFFFE) {
        error = "unsupported encoding " + std::to_string(encoding);
        return std::nullopt;
      }
      info.channels = static_cast<int>(U16(b, body + 2));
      info.frequency = static_cast<int>(U32(b, body + 4));
      blockAlign = static_cast<int>(U16(b, body + 12));
      haveFormat = true;
    } else if (Tag(b, at, "data")) {
      // The byte count means nothing without the block size, so the format chunk has to come
      // first.
      if (!haveFormat) {
        error = "data before the format chunk";
        return std::nullopt;
      }
      if (info.channels <= 0 || info.frequency <= 0 || blockAlign <= 0) {
        error = "invalid format";
        return std::nullopt;
      }
      // A truncated file plays what it holds.
      size_t available = b.size() - body;
      size_t dataSize = size < available ? size : available;
      // blockAlign is the bytes of one sample across all channels: 176400 bytes of 16-bit stereo,
      // at 4 bytes each, are 44100 samples.
      info.samples = static_cast<long long>(dataSize / static_cast<size_t>(blockAlign));
      return info;
    }
    // Chunk bodies are padded to an even length, so a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
    size_t next = body + size + (size & 1u);
    if (next <= at) break;  // a size that wraps around
    at = next;
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return std::nullopt;
}

std::optional<SoundFileInfo> ReadOgg(const Bytes& b, std::string& error) {
  // First page: 27-byte header, the segment table, then the Vorbis identification packet.
  if (b.size() < 28) {
    error = "short Ogg page";
    return std::nullopt;
  }
  // Byte 26 holds the number of segment table entries, one byte each. The packet then has its type
  // (1), "vorbis", a 4-byte version, the channel count at 11 and the rate at 12, hence the 16
  // bytes required.
  size_t packet = 27 + b[26];
  if (packet + 16 > b.size() || b[packet] != 1 || std::memcmp(b.data() + packet + 1, "vorbis", 6) != 0) {
    error = "not an Ogg Vorbis stream";
    return std::nullopt;
  }
  SoundFileInfo info;
  info.channels = b[packet + 11];
  info.frequency = static_cast<int>(U32(b, packet + 12));
  if (info.channels <= 0 || info.frequency <= 0) {
    error = "invalid format";
    return std::nullopt;
  }
  // The last page's granule position is the stream's sample count.
  for (size_t at = b.size() - 27 + 1; at-- > 0;) {
    if (!Tag(b, at, "OggS")) continue;
    std::uint64_t granule = U32(b, at + 6) | (static_cast<std::uint64_t>(U32(b, at + 10)) << 32);
    if (granule > (1ull << 62)) continue;  // "no packet ends here" (-1) or nonsense
    info.samples = static_cast<long long>(granule);
    return info;
  }
  error = "no Ogg page with a position";
  return std::nullopt;
}

}  // namespace

std::optional<SoundFileInfo> ReadSoundFileInfo(const Bytes& bytes, std::string& error) {
  if (Tag(bytes, 0, "RIFF")) return ReadWav(bytes, error);
  if (Tag(bytes, 0, "OggS")) return ReadOgg(bytes, error);
  error = "neither WAV nor Ogg";
  return std::nullopt;
}

}  // namespace engine
