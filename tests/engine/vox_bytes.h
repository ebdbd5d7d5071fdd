/*
 * Assembles .vox files in memory from the inside out: small builders make single chunks, and File
 * joins them under one MAIN chunk behind the file header. Nothing is validated, so tests can also
 * build files that are wrong on purpose.
 */
#pragma once
// Builds .vox file bytes chunk by chunk, for reader tests.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace vox_bytes {

using Bytes = std::vector<std::uint8_t>;

// Low byte first: 150 becomes 96 00 00 00 in hex.
inline void PutU32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The two lengths leave out the 12 byte header itself. The id must have four characters, or every
// later field shifts.
inline Bytes Chunk(std::string_view id, const Bytes& content, const Bytes& children = {}) {
  Bytes out(id.begin(), id.end());
  PutU32(out, static_cast<std::uint32_t>(content.size()));
  PutU32(out, static_cast<std::uint32_t>(children.size()));
  out.insert(out.end(), content.begin(), content.end());
  out.insert(out.end(), children.begin(), children.end());
  return out;
}

inline Bytes Size(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  Bytes c;
  PutU32(c, x);
  PutU32(c, y);
  PutU32(c, z);
  return Chunk("SIZE", c);
}

struct Cell {
  std::uint8_t x, y, z, color;
};

inline Bytes Xyzi(std::initializer_list<Cell> cells) {
  Bytes c;
  // The count comes first, then four bytes per voxel.
  PutU32(c, static_cast<std::uint32_t>(cells.size()));
  for (const Cell& v : cells) c.insert(c.end(), {v.x, v.y, v.z, v.color});
  return Chunk("XYZI", c);
}

// Entry i carries i as its red value, so a reader test can tell which entry a colour came from.
inline Bytes Rgba(std::uint8_t shade) {
  Bytes c;
  for (int i = 0; i < 256; ++i) c.insert(c.end(), {static_cast<std::uint8_t>(i), shade, 0, 255});
  return Chunk("RGBA", c);
}

inline Bytes File(std::initializer_list<Bytes> children, std::uint32_t version = 150) {
  Bytes body;
  for (const Bytes& b : children) body.insert(body.end(), b.begin(), b.end());
  Bytes out{'V', 'O', 'X', ' '};
  PutU32(out, version);
  Bytes main = Chunk("MAIN", {}, body);
  out.insert(out.end(), main.begin(), main.end());
  return out;
}

}  // namespace vox_bytes
