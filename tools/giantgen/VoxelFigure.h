#pragma once
// A giant's voxels with a body-part label and a palette colour each, rasterised from labelled
// primitives or read from a .vox model, in the giant's own voxel coordinates (y up, the ground
// at y = 0, the figure facing -z).
//
// Primitives ("shapes"), applied in order, later ones over earlier ones; coordinates in shape
// units (voxels unless the giant says otherwise) and a voxel is inside when its centre is:
//   {"part": "Head", "color": "skin", "sphere": {"center": [0, 60, 0], "radius": 7}}
//   {"box": {"min": [x, y, z], "max": [x, y, z]}}         min inclusive, max exclusive
//   {"ellipsoid": {"center": [...], "radii": [rx, ry, rz]}}
//   {"cylinder": {"from": [...], "to": [...], "radius": r}}
//   "mode": "fill" (default), "paint" (recolours voxels already there, keeps their part) or
//   "carve" (empties them); "mirror": a part name (or true for the same part) also applies the
//   shape mirrored across x = 0.
// A .vox model instead: {"file": "x.vox", "model": 0, "origin": [x, y, z], "colors":
//   {"12": "Head"}, "regions": [{"part": "Head", "min": [...], "max": [...]}], "default": "Body"}.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/voxel/VoxFile.h"
#include "tools/giantgen/JsonFields.h"

namespace giantgen {

class VoxelFigure {
 public:
  // `giant` is the description's "giant" object; shape coordinates are multiplied by
  // `shapeScale` to give voxels; `folder` resolves a .vox file name.
  // Faults (unknown part or colour, empty part, a figure off the ground or too large) throw.
  static VoxelFigure Build(const JsonFields& giant, const std::vector<std::string>& partNames, int chunkEdge,
                           float shapeScale, const std::string& folder);

  engine::Vector3Int origin() const { return origin_; }  // giant coordinates of cell (0, 0, 0)
  engine::Vector3Int size() const { return size_; }
  const std::vector<std::string>& partNames() const { return partNames_; }
  const std::vector<engine::Color32>& palette() const { return palette_; }  // index 0 unused

  // -1 when empty.
  int PartAt(engine::Vector3Int cell) const;
  int VoxelCount(int part) const;
  // Cell bounds of a part: min inclusive, max exclusive.
  std::pair<engine::Vector3Int, engine::Vector3Int> Bounds(int part) const;
  // One part's voxels as a .vox model (file axes: z up), with the figure's palette.
  engine::VoxFile PartModel(int part) const;

 private:
  std::size_t Index(engine::Vector3Int c) const {
    return (static_cast<std::size_t>(c.y) * size_.z + c.z) * size_.x + c.x;
  }

  engine::Vector3Int origin_;
  engine::Vector3Int size_;
  std::vector<std::string> partNames_;
  std::vector<engine::Color32> palette_;
  std::vector<std::uint8_t> part_;   // part index + 1, 0 empty
  std::vector<std::uint8_t> color_;  // palette index
};

}  // namespace giantgen
