#pragma once
// One visible voxel of a chunk in its compact five-byte form, with its drawn-face mask.

#include <cstdint>

namespace engine {

struct VoxelCompress {
  // Bits of `visible`: one per drawn face.
  static constexpr std::uint8_t kForward = 0x01;  // +z
  static constexpr std::uint8_t kTop = 0x02;      // +y
  static constexpr std::uint8_t kRight = 0x04;    // +x
  static constexpr std::uint8_t kLeft = 0x08;     // -x
  static constexpr std::uint8_t kBottom = 0x10;   // -y
  static constexpr std::uint8_t kBack = 0x20;     // -z
  static constexpr std::uint8_t kAllFaces = 0x3F;

  std::uint8_t x = 0;
  std::uint8_t y = 0;
  std::uint8_t z = 0;
  std::uint8_t palette = 0;
  std::uint8_t visible = 0;

  constexpr bool operator==(const VoxelCompress&) const = default;
};

static_assert(sizeof(VoxelCompress) == 5, "the chunk data format keeps five bytes per voxel");

}  // namespace engine
