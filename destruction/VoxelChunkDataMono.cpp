/*
 * Packs the voxels into one flat list of integers for writing and, on reading, rebuilds them from
 * it, logging and leaving out what cannot be a voxel.
 */
#include "destruction/VoxelChunkDataMono.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

ENGINE_COMPONENT(VoxelChunkDataMono);

void VoxelChunkDataMono::Serialize(engine::Fields& f) {
  std::vector<int> flat;
  if (f.writing()) {
    flat.reserve(voxels.size() * 5);
    for (const engine::VoxelCompress& v : voxels) flat.insert(flat.end(), {v.x, v.y, v.z, v.palette, v.visible});
  }
  f("voxels", flat);
  f("voxelRoot", voxelRoot);
  // Writing ends here, so it leaves the voxels untouched.
  if (!f.reading()) return;
  if (flat.size() % 5 != 0)
    engine::Log::Error("VoxelChunkDataMono: " + std::to_string(flat.size()) +
                       " voxel numbers are not a whole number of voxels; the incomplete one is dropped");
  voxels.clear();
  voxels.reserve(flat.size() / 5);
  // Only full groups of five are read: 12 numbers give two voxels, and the last two are ignored.
  for (std::size_t i = 0; i + 4 < flat.size(); i += 5) {
    bool inRange = true;
    // Checked while still int, because the cast to a byte would wrap 256 to 0 and yield a wrong
    // but plausible voxel.
    for (std::size_t k = 0; k < 5; ++k) inRange = inRange && flat[i + k] >= 0 && flat[i + k] <= 255;
    if (!inRange) {
      engine::Log::Error("VoxelChunkDataMono: voxel " + std::to_string(i / 5) + " has a number outside 0..255; dropped");
      continue;
    }
    voxels.push_back({static_cast<std::uint8_t>(flat[i]), static_cast<std::uint8_t>(flat[i + 1]),
                      static_cast<std::uint8_t>(flat[i + 2]), static_cast<std::uint8_t>(flat[i + 3]),
                      static_cast<std::uint8_t>(flat[i + 4])});
  }
}
