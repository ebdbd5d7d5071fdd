#pragma once
// Checks one chunk's data against what the greedy mesher can take, before it is meshed.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/voxel/VoxelCompress.h"

// Empty when a chunk of this size can sit at this root, else why not: a size that is not a
// cube of edge 1..255, or a root so near the end of the int range that the chunk's last voxel
// (root + size - 1) would not fit in it.
std::string FindVoxelChunkPlacementFault(engine::Vector3Int chunkSize, engine::Vector3Int voxelRoot);

// Empty when the voxels can be meshed with this edge and palette size, else why not: the edge
// outside 1..255, a coordinate at or beyond the edge, a palette index beyond the colours, or a
// (direction, slice) receiving more than edge² faces.
std::string FindVoxelChunkFault(const std::vector<engine::VoxelCompress>& voxels, int chunkEdge,
                                std::size_t paletteCount);
