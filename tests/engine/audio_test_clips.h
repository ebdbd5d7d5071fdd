/*
 * Builds complete WAV files byte by byte in a vector and hands them to AudioClip as if they had
 * been read from disk. The Put helpers append fields in file order, so the order of calls in
 * WavBytes is the file layout. TestClip is the short way to a valid mono clip.
 */
#pragma once
// Sound files built in memory, so tests choose exact clip lengths.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::testing {

// Low byte first, as WAV requires: 22050 is 0x5622 and is stored as 0x22, 0x56.
inline void PutU16(std::vector<std::uint8_t>& b, unsigned v) {
  b.push_back(v & 0xff);
  b.push_back((v >> 8) & 0xff);
}
inline void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xff);
}
// Reads exactly four characters, so a tag must have at least that many; "fmt " needs its trailing
// space.
inline void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// A 16-bit PCM WAV of silence; `declaredData` overrides the data chunk's size field.
inline std::vector<std::uint8_t> WavBytes(double seconds, int channels = 1, int rate = 22050,
                                          long long declaredData = -1, unsigned encoding = 1) {
  // Rounded to the nearest frame: 0.5 s at 22050 Hz gives 11025 frames, or 22050 bytes in mono.
  std::uint32_t frames = static_cast<std::uint32_t>(seconds * rate + 0.5);
  std::uint32_t data = frames * 2u * static_cast<std::uint32_t>(channels);
  std::vector<std::uint8_t> b;
  PutTag(b, "RIFF");
  // Counts everything after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // chunk's header, then the samples.
  PutU32(b, 36 + data);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  PutU32(b, 16);
  PutU16(b, encoding);
  PutU16(b, static_cast<unsigned>(channels));
  PutU32(b, static_cast<std::uint32_t>(rate));
  PutU32(b, static_cast<std::uint32_t>(rate * channels * 2));
  PutU16(b, static_cast<unsigned>(channels * 2));
  PutU16(b, 16);
  PutTag(b, "data");
  // Only this field takes the override; the RIFF size above and the bytes appended below keep the
  // real length.
  PutU32(b, declaredData >= 0 ? static_cast<std::uint32_t>(declaredData) : data);
  b.resize(b.size() + data, 0);
  return b;
}

inline AudioClipPtr TestClip(const std::string& name, double seconds) {
  return AudioClip::FromMemory(name, WavBytes(seconds));
}

}  // namespace engine::testing
