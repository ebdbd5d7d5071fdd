#pragma once
// Authoring: fills a body part's grid from the block objects under a transform, either in
// slices along a direction or by the chunk positions their names carry ("x, y, z").

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Quillmoor::Brakka {

class ManualArrayLoader;

enum class Direction { Positive_X = 0, Positive_Y = 1, Positive_Z = 2, Negative_X = 3, Negative_Y = 4, Negative_Z = 5, COUNT = 6 };

ENGINE_ENUM_NAMES(Direction, {Direction::Positive_X, "Positive_X"}, {Direction::Positive_Y, "Positive_Y"},
                  {Direction::Positive_Z, "Positive_Z"}, {Direction::Negative_X, "Negative_X"},
                  {Direction::Negative_Y, "Negative_Y"}, {Direction::Negative_Z, "Negative_Z"})

// Which chunk axis becomes each grid axis, and whether grid axis 0 counts down from the
// largest chunk coordinate, so that slice 0 (the attachment end) lies where the direction
// points away from.
struct OrderMapParam {
  bool reverse = false;
  engine::Vector3Int arrayIndex;
};

inline constexpr std::array<OrderMapParam, 6> OrderMapList = {{
    {false, {0, 1, 2}},  // Positive_X: x, y, z
    {false, {1, 2, 0}},  // Positive_Y: y, z, x
    {false, {2, 0, 1}},  // Positive_Z: z, x, y
    {true, {0, 2, 1}},   // Negative_X: x, z, y
    {true, {1, 0, 2}},   // Negative_Y: y, x, z
    {true, {2, 1, 0}},   // Negative_Z: z, y, x
}};

class AutoChildrenLoader : public engine::Component {
 public:
  // Block objects whose positions along the direction differ by less than this share a slice:
  // a difference below 1e-6 of the larger magnitude, or below 8 float epsilons (about 1e-6
  // world units) near zero.
  static bool SameSlice(float a, float b);

  Direction Dir = Direction::Positive_X;
  engine::Ref<engine::Transform> Parent;  // its direct children are the part's block objects

  // Slices along Dir, rows within a slice, one cell thick. False when the save was refused.
  bool AutoFillManualArrayLoader();
  // Cells from the chunk names, axes arranged by Dir. False when the fill or its save was refused.
  bool AutoFillManualArrayLoaderChunkPos();
  // "x, y, z" as three whole numbers; anything else logs an error and gives (0, 0, 0).
  static engine::Vector3Int ParseChunkPos(const std::string& text);
  static std::optional<engine::Vector3Int> TryParseChunkPos(const std::string& text);

  // Run-time lists of the last fill.
  const std::vector<engine::Ref<engine::Transform>>& Children() const { return children_; }
  const std::map<int, std::vector<engine::Ref<engine::Transform>>>& Groups() const { return groups_; }
  const std::vector<engine::Vector3Int>& ChunkPositions() const { return chunkPositions_; }

  void Serialize(engine::Fields& f) override;

 private:
  ManualArrayLoader* Loader();
  void CollectChildren();
  // Writes one child's block at a cell of the loader's working grid; false (logged) when the
  // child has no block or the cell already holds another one.
  bool Place(ManualArrayLoader& loader, engine::Transform& child, engine::Vector3Int cell);

  std::vector<engine::Ref<engine::Transform>> children_;
  std::map<int, std::vector<engine::Ref<engine::Transform>>> groups_;
  std::vector<engine::Vector3Int> chunkPositions_;
};

}  // namespace Quillmoor::Brakka
