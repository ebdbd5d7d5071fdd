/*
 * Turns a giant's description into a dense grid of voxels, each with a part label and a colour,
 * and answers queries on that grid. Build gathers cells from a .vox model or from shapes into one
 * list in giant coordinates; from there both sources share the same checks and the same copy into
 * the grid. The grid stores the part index plus one, so that 0 can mean empty: VoxelCount applies
 * that shift, PartAt undoes it, and Bounds and PartModel read through PartAt. The queries take
 * cells counted from the grid's corner, not giant coordinates.
 */
#include "tools/giantgen/VoxelFigure.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "tools/giantgen/DescriptionError.h"

namespace giantgen {
namespace {

using engine::Vector3;
using engine::Vector3Int;

enum class Mode { Fill, Paint, Carve };

// One primitive in giant voxel coordinates: inside() tests a voxel centre.
struct Shape {
  Mode mode = Mode::Fill;
  // Stays -1 for Paint and Carve, whose raster branches never read it; only Fill stores a part.
  int part = -1;
  int color = 0;
  // The raster loop visits only voxels within these bounds, so bounds that are too tight would cut
  // the shape, while loose ones only cost time.
  Vector3 lo, hi;  // bounds of the voxel centres it can hold
  std::function<bool(Vector3)> inside;
};

// Rounds towards negative infinity, where plain C++ division rounds towards zero. With b = 16, a =
// -5 gives -(20 / 16) = -1 rather than 0, and a = -16 gives -(31 / 16) = -1. b must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

Vector3 Mirrored(Vector3 v) { return {-v.x, v.y, v.z}; }

// Scale and mirroring are applied to the numbers before the lambdas capture them, so inside()
// works directly on voxel coordinates. Mode, part and colour are left at their defaults for the
// caller to set.
Shape MakeShape(const JsonFields& s, bool mirror, float scale) {
  Shape shape;
  auto m = [mirror, scale](Vector3 v) { return (mirror ? Mirrored(v) : v) * scale; };
  if (s.Has("box")) {
    const JsonFields b = s.At("box");
    b.OnlyKeys({"min", "max"});
    Vector3 lo = b.At("min").Vec3() * scale, hi = b.At("max").Vec3() * scale;
    if (!(lo.x < hi.x && lo.y < hi.y && lo.z < hi.z)) b.Fail("min must lie below max on every axis");
    // Mirroring swaps the two x ends: 2..5 becomes -5..-2. Negating each end in place would leave
    // min above max, and inside() would match nothing.
    if (mirror) {
      const float x0 = -hi.x, x1 = -lo.x;
      lo.x = x0;
      hi.x = x1;
    }
    shape.lo = lo;
    shape.hi = hi;
    shape.inside = [lo, hi](Vector3 p) {
      return p.x >= lo.x && p.x < hi.x && p.y >= lo.y && p.y < hi.y && p.z >= lo.z && p.z < hi.z;
    };
  } else if (s.Has("sphere") || s.Has("ellipsoid")) {
    const bool sphere = s.Has("sphere");
    const JsonFields e = s.At(sphere ? "sphere" : "ellipsoid");
    e.OnlyKeys({"center", sphere ? "radius" : "radii"});
    const Vector3 c = m(e.At("center").Vec3());
    // A sphere is handled as an ellipsoid with three equal radii. The radii are scaled but not
    // passed through m, since mirroring would make the x radius negative and fail the check below.
    const Vector3 r =
        (sphere ? Vector3{1, 1, 1} * static_cast<float>(e.At("radius").Number()) : e.At("radii").Vec3()) * scale;
    if (!(r.x > 0 && r.y > 0 && r.z > 0)) e.Fail("radii must be positive");
    shape.lo = c - r;
    shape.hi = c + r;
    shape.inside = [c, r](Vector3 p) {
      // Dividing each offset by its radius turns the ellipsoid into a unit sphere. With radii (4,
      // 2, 2), the offset (2, 1, 0) becomes (0.5, 0.5, 0), whose squared length 0.5 is inside.
      const Vector3 d{(p.x - c.x) / r.x, (p.y - c.y) / r.y, (p.z - c.z) / r.z};
      return d.SqrMagnitude() <= 1.0f;
    };
  } else if (s.Has("cylinder")) {
    const JsonFields cy = s.At("cylinder");
    cy.OnlyKeys({"from", "to", "radius"});
    const Vector3 a = m(cy.At("from").Vec3()), b = m(cy.At("to").Vec3());
    const float r = static_cast<float>(cy.At("radius").Number()) * scale;
    if (!(r > 0)) cy.At("radius").Fail("must be positive");
    const Vector3 axis = b - a;
    const float len2 = axis.SqrMagnitude();
    // inside() divides by len2, so an axis of no length has to be refused here.
    if (len2 <= 0) cy.Fail("from and to must differ");
    // The radius is added on every axis, also along the cylinder where the flat ends do not need
    // it. That is loose for any direction of the axis but never cuts the shape.
    shape.lo = Vector3::Min(a, b) - Vector3{r, r, r};
    shape.hi = Vector3::Max(a, b) + Vector3{r, r, r};
    shape.inside = [a, axis, len2, r](Vector3 p) {
      // t is the position along the axis, 0 at "from" and 1 at "to"; refusing values outside that
      // range makes the ends flat. With an axis from (0, 0, 0) to (0, 10, 0), the point (1, 4, 0)
      // gives t = 40 / 100 = 0.4, and its distance is measured from (0, 4, 0).
      const float t = Vector3::Dot(p - a, axis) / len2;
      if (t < 0 || t > 1) return false;
      return (p - (a + axis * t)).SqrMagnitude() <= r * r;
    };
  } else {
    s.Fail("a shape is a box, sphere, ellipsoid or cylinder");
  }
  return shape;
}

// Working grid for the shapes path, with the same part-plus-one labels as the finished figure.
struct Raster {
  Vector3Int lo, size;
  std::vector<std::uint8_t> part, color;
  // Takes a cell relative to lo, not a giant coordinate. x runs fastest, then z, then y: in a grid
  // of size (4, 3, 5), cell (1, 2, 3) lies at (2 * 5 + 3) * 4 + 1 = 53.
  std::size_t Index(Vector3Int c) const { return (static_cast<std::size_t>(c.y) * size.z + c.z) * size.x + c.x; }
};

}  // namespace

int VoxelFigure::PartAt(Vector3Int c) const {
  // Cells beyond the grid read as empty, so a caller may probe neighbours across the edge without
  // a check of its own.
  if (c.x < 0 || c.y < 0 || c.z < 0 || c.x >= size_.x || c.y >= size_.y || c.z >= size_.z) return -1;
  return static_cast<int>(part_[Index(c)]) - 1;
}

int VoxelFigure::VoxelCount(int part) const {
  return static_cast<int>(std::count(part_.begin(), part_.end(), static_cast<std::uint8_t>(part + 1)));
}

std::pair<Vector3Int, Vector3Int> VoxelFigure::Bounds(int part) const {
  // Starts inverted so that the first match sets both corners. A part without voxels would return
  // min = size and max = 0; Build refuses such parts.
  Vector3Int lo{size_.x, size_.y, size_.z}, hi{0, 0, 0};
  for (int y = 0; y < size_.y; ++y)
    for (int z = 0; z < size_.z; ++z)
      for (int x = 0; x < size_.x; ++x)
        if (PartAt({x, y, z}) == part) {
          lo = {std::min(lo.x, x), std::min(lo.y, y), std::min(lo.z, z)};
          hi = {std::max(hi.x, x + 1), std::max(hi.y, y + 1), std::max(hi.z, z + 1)};
        }
  return {lo, hi};
}

engine::VoxFile VoxelFigure::PartModel(int part) const {
  engine::VoxFile file;
  file.version = 150;
  file.hasPaletteChunk = true;
  for (std::size_t i = 0; i < palette_.size() && i < file.palette.size(); ++i) file.palette[i] = palette_[i];
  engine::VoxModel model;
  // Each part's model keeps the size of the whole figure instead of its own bounds, so the models
  // of all parts line up in one shared grid. y and z trade places because the file's z points up.
  model.size = {size_.x, size_.z, size_.y};
  // The casts to a byte rely on Build's limit on the edge: with at most 256 cells on an axis, the
  // highest coordinate is 255.
  for (int y = 0; y < size_.y; ++y)
    for (int z = 0; z < size_.z; ++z)
      for (int x = 0; x < size_.x; ++x)
        if (PartAt({x, y, z}) == part)
          model.voxels.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(z),
                                  static_cast<std::uint8_t>(y), color_[Index({x, y, z})]});
  file.models.push_back(std::move(model));
  return file;
}

// chunkEdge must be positive, as the origin is found by dividing by it.
VoxelFigure VoxelFigure::Build(const JsonFields& giant, const std::vector<std::string>& partNames, int chunkEdge,
                               float shapeScale, const std::string& folder) {
  VoxelFigure fig;
  fig.partNames_ = partNames;
  // `where` only tells the fault message which entry to name. If partNames holds a name twice the
  // first one is found, so the second gets no voxels and fails the last check in Build.
  auto partIndex = [&](const JsonFields& where, const std::string& name) {
    auto it = std::find(partNames.begin(), partNames.end(), name);
    if (it == partNames.end()) where.Fail("names the part \"" + name + "\", which \"parts\" does not list");
    return static_cast<int>(it - partNames.begin());
  };
  // A label is the part index plus one in a single byte with 0 kept for empty, so this limit keeps
  // the labels within 1..254.
  if (partNames.size() > 254) giant.At("parts").Fail("at most 254 parts");

  // Cells as they come from either source, in giant coordinates.
  struct Cell {
    Vector3Int at;
    int part;
    int color;
  };
  std::vector<Cell> cells;
  const bool fromModel = giant.Has("vox");
  // The two flags are equal when both sources are given or neither is, so one comparison catches
  // both cases.
  if (fromModel == giant.Has("shapes")) giant.Fail("a giant has either \"shapes\" or a \"vox\" model");

  if (fromModel) {
    const JsonFields v = giant.At("vox");
    v.OnlyKeys({"file", "model", "origin", "colors", "regions", "default"});
    const std::string path = (std::filesystem::path(folder) / v.At("file").String()).string();
    const std::optional<engine::VoxFile> file = engine::VoxFile::Load(path);
    if (!file) v.At("file").Fail("\"" + path + "\" is not a readable .vox model (see the log)");
    const int model = v.Int("model", 0);
    if (model < 0 || static_cast<std::size_t>(model) >= file->models.size()) v.At("model").Fail("no such model");
    const engine::VoxModel& m = file->models[static_cast<std::size_t>(model)];
    // Game axes: file z is up, file y runs front to back.
    const Vector3Int gameSize{m.size.x, m.size.z, m.size.y};
    // By default the model is centred on x and z and keeps its bottom at y = 0. A width of 20
    // gives origin 10, so columns 0..19 become x = -10..9.
    const Vector3Int origin = v.Has("origin") ? v.At("origin").Vec3Int() : Vector3Int{gameSize.x / 2, 0, gameSize.z / 2};
    std::map<int, int> byColor;
    if (v.Has("colors")) {
      const JsonFields colors = v.At("colors");
      for (auto it = colors.value().begin(); it != colors.value().end(); ++it) {
        const JsonFields entry = colors.At(it.key());
        int index = -1;
        // A key that is no number makes stoi throw; index then stays -1 and the range check below
        // reports the entry.
        try {
          index = std::stoi(it.key());
        } catch (...) {
        }
        if (index < 1 || index > 255) entry.Fail("a colour key is a palette index 1..255");
        byColor[index] = partIndex(entry, entry.String());
      }
    }
    struct Region {
      Vector3Int lo, hi;
      int part;
    };
    std::vector<Region> regions;
    if (v.Has("regions"))
      for (std::size_t i = 0; i < v.At("regions").Size(); ++i) {
        const JsonFields r = v.At("regions").At(i);
        r.OnlyKeys({"part", "min", "max"});
        regions.push_back({r.At("min").Vec3Int(), r.At("max").Vec3Int(), partIndex(r.At("part"), r.At("part").String())});
      }
    const int fallback = v.Has("default") ? partIndex(v.At("default"), v.At("default").String()) : -1;
    for (const engine::VoxVoxel& voxel : m.voxels) {
      // The origin is taken off before the regions are tested, so region bounds are in giant
      // coordinates.
      const Vector3Int at = Vector3Int{voxel.x, voxel.z, voxel.y} - origin;
      // The most specific rule wins: the default first, then the colour's part, then a region. The
      // region loop does not stop at a match, so the last region holding the voxel decides.
      int part = fallback;
      if (auto it = byColor.find(voxel.colorIndex); it != byColor.end()) part = it->second;
      for (const Region& r : regions)
        if (at.x >= r.lo.x && at.x < r.hi.x && at.y >= r.lo.y && at.y < r.hi.y && at.z >= r.lo.z && at.z < r.hi.z)
          part = r.part;
      if (part < 0)
        v.Fail("the voxel at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) +
               ") with colour " + std::to_string(voxel.colorIndex) + " belongs to no part (give \"default\")");
      cells.push_back({at, part, voxel.colorIndex});
    }
    // The cells keep the file's own colour indices, so its palette is taken over whole and in the
    // same order.
    fig.palette_.assign(file->palette.begin(), file->palette.end());
  } else {
    // Palette: index 1.. in the order of the palette's names (sorted, so every run agrees).
    std::map<std::string, int> colorIndex;
    // Takes up index 0, so the first named colour gets index 1.
    fig.palette_.push_back({0, 0, 0, 255});
    const JsonFields palette = giant.At("palette");
    for (auto it = palette.value().begin(); it != palette.value().end(); ++it) {
      // The size includes the entry at index 0: the 255th colour is added at size 255 and gets
      // index 255, the highest a byte holds; one more fails.
      if (fig.palette_.size() > 255) palette.Fail("at most 255 colours");
      colorIndex[it.key()] = static_cast<int>(fig.palette_.size());
      fig.palette_.push_back(engine::Color32::FromColor(palette.At(it.key()).Color()));
    }
    std::vector<Shape> shapes;
    const JsonFields list = giant.At("shapes");
    for (std::size_t i = 0; i < list.Size(); ++i) {
      const JsonFields s = list.At(i);
      s.OnlyKeys({"part", "color", "mode", "mirror", "box", "sphere", "ellipsoid", "cylinder", "comment"});
      const std::string modeName = s.String("mode", "fill");
      // An unknown name lands on Carve for a moment; the next line refuses it before the mode is
      // used.
      Mode mode = modeName == "fill" ? Mode::Fill : modeName == "paint" ? Mode::Paint : Mode::Carve;
      if (modeName != "fill" && modeName != "paint" && modeName != "carve") s.At("mode").Fail("fill, paint or carve");
      int part = -1, color = 0;
      if (mode == Mode::Fill) part = partIndex(s.At("part"), s.At("part").String());
      if (mode != Mode::Carve) {
        const std::string c = s.At("color").String();
        auto it = colorIndex.find(c);
        if (it == colorIndex.end()) s.At("color").Fail("\"" + c + "\" is not in the palette");
        color = it->second;
      }
      Shape shape = MakeShape(s, false, shapeScale);
      shape.mode = mode;
      shape.part = part;
      shape.color = color;
      shapes.push_back(shape);
      if (s.Has("mirror")) {
        const JsonFields mirror = s.At("mirror");
        // The twin is stored right after its original, so it covers earlier shapes and is covered
        // by later ones just as the original is.
        Shape twin = MakeShape(s, true, shapeScale);
        twin.mode = mode;
        twin.color = color;
        // -2 stands for "mirror": false. -1 could not, because paint and carve shapes carry it as
        // their normal part.
        twin.part = mirror.value().is_boolean() ? (mirror.Bool() ? part : -2) : partIndex(mirror, mirror.String());
        if (twin.part == -2) continue;
        if (mode != Mode::Fill && !mirror.value().is_boolean()) mirror.Fail("only filled shapes mirror into a part");
        shapes.push_back(twin);
      }
    }
    // Rasterise over the bounds of every filled shape.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    // Only filled shapes count, since paint and carve can do no more than change voxels that a
    // fill has set. Without any fill, lo stays above hi and the check below fails.
    for (const Shape& s : shapes)
      if (s.mode == Mode::Fill) {
        lo = Vector3::Min(lo, s.lo);
        hi = Vector3::Max(hi, s.hi);
      }
    if (lo.x > hi.x) list.Fail("no shape fills any voxel");
    const Vector3Int from{static_cast<int>(std::floor(lo.x)) - 1, static_cast<int>(std::floor(lo.y)) - 1,
                          static_cast<int>(std::floor(lo.z)) - 1};
    const Vector3Int to{static_cast<int>(std::ceil(hi.x)) + 1, static_cast<int>(std::ceil(hi.y)) + 1,
                        static_cast<int>(std::ceil(hi.z)) + 1};
    // Checked before the grid is allocated. The tighter limit further down applies to the voxels
    // that are left after carving.
    if (to.x - from.x > 4096 || to.y - from.y > 4096 || to.z - from.z > 4096) list.Fail("the shapes span too far");
    Raster r{from, to - from, {}, {}};
    r.part.assign(static_cast<std::size_t>(r.size.x) * r.size.y * r.size.z, 0);
    r.color = r.part;
    for (const Shape& s : shapes) {
      // Clipped to the grid because paint and carve shapes may reach past the filled bounds;
      // without this, Index would point outside the vectors.
      const Vector3Int a{std::max(from.x, static_cast<int>(std::floor(s.lo.x))),
                         std::max(from.y, static_cast<int>(std::floor(s.lo.y))),
                         std::max(from.z, static_cast<int>(std::floor(s.lo.z)))};
      const Vector3Int b{std::min(to.x, static_cast<int>(std::ceil(s.hi.x)) + 1),
                         std::min(to.y, static_cast<int>(std::ceil(s.hi.y)) + 1),
                         std::min(to.z, static_cast<int>(std::ceil(s.hi.z)) + 1)};
      for (int y = a.y; y < b.y; ++y)
        for (int z = a.z; z < b.z; ++z)
          for (int x = a.x; x < b.x; ++x) {
            if (!s.inside({x + 0.5f, y + 0.5f, z + 0.5f})) continue;
            const std::size_t i = r.Index(Vector3Int{x, y, z} - from);
            if (s.mode == Mode::Fill) {
              r.part[i] = static_cast<std::uint8_t>(s.part + 1);
              r.color[i] = static_cast<std::uint8_t>(s.color);
            } else if (s.mode == Mode::Paint) {
              if (r.part[i]) r.color[i] = static_cast<std::uint8_t>(s.color);
            } else {
              // The old colour may stay behind: only cells with a part are collected below, and a
              // later fill sets both values again.
              r.part[i] = 0;
            }
          }
    }
    for (int y = 0; y < r.size.y; ++y)
      for (int z = 0; z < r.size.z; ++z)
        for (int x = 0; x < r.size.x; ++x) {
          const std::size_t i = r.Index({x, y, z});
          if (r.part[i]) cells.push_back({Vector3Int{x, y, z} + from, r.part[i] - 1, r.color[i]});
        }
  }

  // Possible even with a filled shape, as it may miss every voxel centre or be carved away. The
  // front() below needs at least one cell.
  if (cells.empty()) giant.Fail("the giant has no voxels");
  Vector3Int lo = cells.front().at, hi = lo;
  for (const Cell& c : cells) {
    lo = {std::min(lo.x, c.at.x), std::min(lo.y, c.at.y), std::min(lo.z, c.at.z)};
    hi = {std::max(hi.x, c.at.x), std::max(hi.y, c.at.y), std::max(hi.z, c.at.z)};
  }
  if (lo.y != 0)
    giant.Fail("the giant must stand on the ground: its lowest voxel lies at y = " + std::to_string(lo.y) +
               " instead of 0");
  // Chunks are aligned to multiples of the edge in giant coordinates.
  fig.origin_ = {FloorDiv(lo.x, chunkEdge) * chunkEdge, 0, FloorDiv(lo.z, chunkEdge) * chunkEdge};
  // Counted from the aligned origin, so the padding is part of the size and of the limit below.
  // With edge 16 and x from -20 to 19, the origin is -32 and the size 19 + 32 + 1 = 52.
  fig.size_ = hi - fig.origin_ + Vector3Int{1, 1, 1};
  if (fig.size_.x > engine::VoxFile::kMaxModelEdge || fig.size_.y > engine::VoxFile::kMaxModelEdge ||
      fig.size_.z > engine::VoxFile::kMaxModelEdge)
    giant.Fail("the giant spans " + std::to_string(fig.size_.x) + " x " + std::to_string(fig.size_.y) + " x " +
               std::to_string(fig.size_.z) + " voxels; at most 256 on each axis");
  fig.part_.assign(static_cast<std::size_t>(fig.size_.x) * fig.size_.y * fig.size_.z, 0);
  fig.color_ = fig.part_;
  // Where two cells share a position, the later one wins.
  for (const Cell& c : cells) {
    const std::size_t i = fig.Index(c.at - fig.origin_);
    fig.part_[i] = static_cast<std::uint8_t>(c.part + 1);
    fig.color_[i] = static_cast<std::uint8_t>(c.color);
  }
  // Runs on the finished grid, so it also catches a part whose voxels were all covered or carved
  // by later shapes.
  for (std::size_t p = 0; p < partNames.size(); ++p)
    if (fig.VoxelCount(static_cast<int>(p)) == 0) giant.At("parts").Fail("the part \"" + partNames[p] + "\" has no voxels");
  return fig;
}

}  // namespace giantgen
