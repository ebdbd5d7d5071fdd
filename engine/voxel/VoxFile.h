#pragma once
// Reader for MagicaVoxel .vox model files: every model's size and voxels, and the palette.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// One filled cell, in the file's own axes (z is up there).
struct VoxVoxel {
  std::uint8_t x = 0, y = 0, z = 0;
  std::uint8_t colorIndex = 1;  // 1..255 into VoxFile::palette
  constexpr bool operator==(const VoxVoxel&) const = default;
};

struct VoxModel {
  Vector3Int size;  // cells per axis, 1..256, file axes
  std::vector<VoxVoxel> voxels;
};

struct VoxFile {
  static constexpr int kMaxModelEdge = 256;

  int version = 0;
  std::vector<VoxModel> models;
  // Indexed by a voxel's colour index; entry 0 is never used by a voxel.
  std::array<Color32, 256> palette{};
  bool hasPaletteChunk = false;

  // Answers nullopt and logs an error naming `sourceName` for anything malformed:
  // a bad header, a chunk running past its parent, counts that do not fit, voxels outside
  // their model or with colour index 0. Unknown chunks (scene graph, materials, layers) are skipped.
  static std::optional<VoxFile> Parse(std::span<const std::uint8_t> bytes, std::string_view sourceName);
  static std::optional<VoxFile> Load(const std::string& path);

  // The palette the format prescribes for files without an RGBA chunk.
  static std::array<Color32, 256> DefaultPalette();
};

}  // namespace engine
