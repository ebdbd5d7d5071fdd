#pragma once
// Plain mesh arrays of one voxel chunk, ready to hand to a renderer's mesh.

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

struct VoxelMeshData {
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Color> colors;     // one per vertex
  std::vector<engine::Vector3> normals;  // one per vertex; flat, since rectangles share no vertex
  std::vector<engine::Vector2> uvs;      // none: the chunk shader colours by vertex
  std::vector<std::uint32_t> indices;    // triangles, three per face
  engine::Vector3 boundsMin;             // (0, 0, 0) for an empty mesh
  engine::Vector3 boundsMax;
};
