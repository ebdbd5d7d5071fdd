/*
 * Looks for the first reason not to mesh a chunk and returns it as text for the log, or an empty
 * string if there is none. The placement check needs only size and root; the voxel check goes
 * through the list. VoxelChunkDataMesher repeats the voxel tests inline while adding faces and
 * calls this one to word the fault, so the limits must stay the same in both.
 */
#include "destruction/VoxelChunkValidation.h"

#include <array>
#include <cstdint>
#include <limits>

namespace {

std::string VoxelText(std::size_t i, const engine::VoxelCompress& v) {
  return "voxel " + std::to_string(i) + " at (" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " +
         std::to_string(v.z) + ")";
}

}  // namespace

std::string FindVoxelChunkPlacementFault(engine::Vector3Int chunkSize, engine::Vector3Int voxelRoot) {
  const int e = chunkSize.x;
  if (chunkSize.y != e || chunkSize.z != e || e < 1 || e > 255)
    return "chunk size (" + std::to_string(chunkSize.x) + ", " + std::to_string(chunkSize.y) + ", " +
           std::to_string(chunkSize.z) + ") is not a cube of edge 1..255";
  // The sum is made in 64 bits so that the test cannot overflow itself. With edge 16 the highest
  // root allowed is 2147483632, whose last voxel lies at 2147483647.
  for (const int root : {voxelRoot.x, voxelRoot.y, voxelRoot.z})
    if (std::int64_t{root} + e - 1 > std::numeric_limits<int>::max())
      return "voxel root " + std::to_string(root) + " leaves no room for a chunk of edge " + std::to_string(e);
  return {};
}

std::string FindVoxelChunkFault(const std::vector<engine::VoxelCompress>& voxels, int chunkEdge,
                                std::size_t paletteCount) {
  // 255 marks a merged quad, so no coordinate may reach it.
  if (chunkEdge < 1 || chunkEdge > 255) return "chunk edge " + std::to_string(chunkEdge) + " outside 1..255";
  const auto edge = static_cast<std::size_t>(chunkEdge);
  // Faces per slice: the x, y and z slices each take the faces of two directions.
  std::vector<std::array<std::size_t, 6>> faces(edge, std::array<std::size_t, 6>{});
  for (std::size_t i = 0; i < voxels.size(); ++i) {
    const engine::VoxelCompress& v = voxels[i];
    // Coordinates are unsigned, so only the upper end needs a test. It must precede the counting
    // below, which uses them as indices into faces.
    if (v.x >= edge || v.y >= edge || v.z >= edge)
      return VoxelText(i, v) + " lies outside the chunk edge " + std::to_string(chunkEdge);
    if (v.palette >= paletteCount)
      return VoxelText(i, v) + " has palette index " + std::to_string(v.palette) + " beyond the " +
             std::to_string(paletteCount) + " palette colours";
    using VC = engine::VoxelCompress;
    // The order of the bits must match sliceOf, entry by entry; the position is also the direction
    // number in the message.
    constexpr std::uint8_t kBits[6] = {VC::kTop, VC::kBottom, VC::kLeft, VC::kRight, VC::kForward, VC::kBack};
    const std::uint8_t sliceOf[6] = {v.y, v.y, v.x, v.x, v.z, v.z};
    // A slice has edge * edge places per direction, so with edge 2 the fifth face is refused.
    // Going past that takes voxels repeated at one place; a repeat in a slice with room left is
    // not reported.
    for (int d = 0; d < 6; ++d)
      if ((v.visible & kBits[d]) && ++faces[sliceOf[d]][static_cast<std::size_t>(d)] > edge * edge)
        return VoxelText(i, v) + " brings slice " + std::to_string(sliceOf[d]) + " of direction " +
               std::to_string(d) + " past " + std::to_string(edge * edge) + " faces";
  }
  return {};
}
