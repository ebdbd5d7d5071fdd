/*
 * Fills the grid of the ManualArrayLoader on the same object from the children of Parent. Both
 * fills collect the children, work out a cell for each, clear the working grid, and write block by
 * block through Place; SaveContainer comes last. A refused block returns before that save. The
 * lists of children, slices and chunk positions are rebuilt by the fills that use them and stay
 * readable afterwards.
 */
#include "destruction/AutoChildrenLoader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "destruction/BlockDestructionChild.h"
#include "destruction/ManualArrayLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Quillmoor::Brakka {

ENGINE_COMPONENT(AutoChildrenLoader);

using engine::Vector3Int;

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string CellText(Vector3Int c) {
  return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) + ")";
}

}  // namespace

void AutoChildrenLoader::Serialize(engine::Fields& f) {
  f("Dir", Dir);
  f("Parent", Parent);
}

// At 100 the tolerance is about 1e-4; at 0.1 the relative part would be 1e-7, so the fixed floor
// of about 9.5e-7 takes over.
bool AutoChildrenLoader::SameSlice(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) < std::max(1e-6f * scale, 8.0f * std::numeric_limits<float>::epsilon());
}

std::optional<Vector3Int> AutoChildrenLoader::TryParseChunkPos(const std::string& text) {
  std::vector<std::string_view> parts;
  std::string_view rest = text;
  for (;;) {
    const std::size_t comma = rest.find(',');
    parts.push_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // Empty text still yields one empty part and a trailing comma a fourth, so both are turned away
  // here.
  if (parts.size() != 3) return std::nullopt;
  int v[3] = {};
  for (int k = 0; k < 3; ++k) {
    std::string_view p = Trim(parts[static_cast<std::size_t>(k)]);
    // from_chars accepts a minus sign but not a plus.
    if (!p.empty() && p.front() == '+') p.remove_prefix(1);
    auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v[k]);
    // The end must be reached, so "3a" fails rather than reading as 3; a number too large for an
    // int fails through ec.
    if (p.empty() || ec != std::errc() || end != p.data() + p.size()) return std::nullopt;
  }
  return Vector3Int{v[0], v[1], v[2]};
}

Vector3Int AutoChildrenLoader::ParseChunkPos(const std::string& text) {
  if (auto p = TryParseChunkPos(text)) return *p;
  engine::Log::Error("!!!!!!!!!!!!!!!!!!!!!!!!!ParseChunkPos: " + text + " error !!!!!!!!!!!!!!!!!!!!!!!!!!!!");
  return {};
}

ManualArrayLoader* AutoChildrenLoader::Loader() {
  auto* loader = GetComponent<ManualArrayLoader>();
  if (!loader)
    engine::Log::Error("AutoChildrenLoader \"" + name() + "\": no ManualArrayLoader on the object to fill");
  return loader;
}

void AutoChildrenLoader::CollectChildren() {
  children_.clear();
  if (engine::Transform* parent = Parent.get())
    for (engine::Transform* child : parent->children()) children_.emplace_back(child);
  else
    engine::Log::Warning("AutoChildrenLoader \"" + name() + "\": no Parent transform; the grid is filled empty");
}

bool AutoChildrenLoader::Place(ManualArrayLoader& loader, engine::Transform& child, Vector3Int cell) {
  auto* block = child.gameObject().GetComponent<BlockDestructionChild>();
  if (!block) {
    engine::Log::Error("AutoChildrenLoader \"" + name() + "\": " + child.gameObject().name() +
                       " carries no block; the fill is refused");
    return false;
  }
  // One cell, one block: a second block there would be dropped from the part without a word.
  if (BlockDestructionChild* occupant = loader.tempContainer.At(cell); occupant && occupant != block) {
    engine::Log::Error("AutoChildrenLoader \"" + name() + "\": " + child.gameObject().name() + " and " +
                       occupant->gameObject().name() + " both belong at cell " + CellText(cell) +
                       "; the fill is refused");
    return false;
  }
  // AddToArray takes no arguments: the block and its cell must be set on the loader first.
  loader.ToConnect = block;
  loader.SetPosition(cell);
  loader.AddToArray();
  return true;
}

bool AutoChildrenLoader::AutoFillManualArrayLoader() {
  ManualArrayLoader* loader = Loader();
  if (!loader) return false;
  CollectChildren();
  groups_.clear();
  const int dir = static_cast<int>(Dir);
  if (dir >= 0 && dir < static_cast<int>(Direction::COUNT)) {
    // The negative directions follow the positive ones in the same axis order: Negative_Y is 4, so
    // axis 1, descending.
    const int axis = dir % 3;
    const bool descending = dir >= 3;
    auto along = [axis](const engine::Ref<engine::Transform>& t) { return t->position()[axis]; };
    // Compares exact coordinates, since a tolerance would not give the sort a consistent order.
    // Being stable, it keeps child order among equals, which sets their rows.
    std::stable_sort(children_.begin(), children_.end(), [&](const auto& a, const auto& b) {
      return descending ? along(a) > along(b) : along(a) < along(b);
    });
    int key = -1;
    float groupCoordinate = 0;
    for (const auto& child : children_) {
      const float c = along(child);
      // Compared with the slice's first member, not the previous child, so small steps cannot
      // stretch a slice. Coordinates 0, 0, 1 going up give cells (0,0,0), (0,1,0) and (1,0,0).
      if (key < 0 || !SameSlice(c, groupCoordinate)) {
        ++key;
        groupCoordinate = c;
      }
      groups_[key].push_back(child);
    }
  }
  loader->ClearContainer();
  for (const auto& [key, members] : groups_)
    for (std::size_t i = 0; i < members.size(); ++i)
      if (!Place(*loader, *members[i], {key, static_cast<int>(i), 0})) return false;
  return loader->SaveContainer();
}

bool AutoChildrenLoader::AutoFillManualArrayLoaderChunkPos() {
  ManualArrayLoader* loader = Loader();
  if (!loader) return false;
  CollectChildren();
  chunkPositions_.clear();
  Vector3Int lo{}, hi{};  // the bounds always hold (0, 0, 0)
  for (const auto& child : children_) {
    // A name that does not parse counts as (0, 0, 0), so two of them clash in Place and stop the
    // fill.
    const Vector3Int p = ParseChunkPos(child->gameObject().name());
    chunkPositions_.push_back(p);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  // Both ends count, hence the 1: x from -2 to 1 gives 4. Chunks from 3 to 5 give 6, as the bounds
  // include 0, and keep cells 3 to 5.
  const Vector3Int extent = hi - lo + Vector3Int{1, 1, 1};
  const int dir = static_cast<int>(Dir);
  // Checked before the table lookup and before the working grid is cleared.
  if (dir < 0 || dir >= static_cast<int>(Direction::COUNT)) {
    engine::Log::Error("AutoChildrenLoader \"" + name() + "\": direction " + std::to_string(dir) +
                       " is none of the six; nothing is filled");
    return false;
  }
  const OrderMapParam& order = OrderMapList[static_cast<std::size_t>(dir)];
  loader->ClearContainer();
  for (std::size_t i = 0; i < children_.size(); ++i) {
    const Vector3Int relative = chunkPositions_[i] - lo;
    Vector3Int cell;
    for (int k = 0; k < 3; ++k) {
      // Grid axis k reads chunk axis from: Positive_Y has {1, 2, 0}, so chunk (2, 5, 1) goes to
      // cell (5, 1, 2).
      const int from = Axis(order.arrayIndex, k);
      if (from < 0 || from > 2) {
        engine::Log::Error("Invalid Vector3Int index addressed: " + std::to_string(from) + "!");
        return false;
      }
      SetAxis(cell, k, Axis(relative, from));
    }
    // The extent is that of the chunk axis feeding grid axis 0. For Negative_Y with y from 0 to 7,
    // y = 5 becomes 8 - 1 - 5 = 2.
    if (order.reverse) cell.x = Axis(extent, order.arrayIndex.x) - 1 - cell.x;
    if (!Place(*loader, *children_[i], cell)) return false;
  }
  return loader->SaveContainer();
}

}  // namespace Quillmoor::Brakka
