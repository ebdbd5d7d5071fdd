/*
 * Turns a giant's description into scene objects: a root with the destruction host, an object per
 * further part, and blocks with colliders below them. ParseParts checks the part list first, and
 * its order gives the index shared by the names, part objects and holders. Build then cuts each
 * part's voxels into blocks, has the loaders make the grids and the branch tree, and afterwards
 * adds collapse conditions, weak points, objects and components. Parts move under their pivots
 * late, because block placement counts on part objects standing where the root stands. Faults are
 * reported through Fail at the JSON field concerned.
 */
#include "tools/giantgen/GiantBuilder.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "destruction/AutoChildrenLoader.h"
#include "destruction/AutoHostLoader.h"
#include "destruction/BlockDestructionChild.h"
#include "destruction/BlockDestructionConditionManager.h"
#include "destruction/BlockDestructionHost.h"
#include "destruction/BlockDestructionParent.h"
#include "destruction/ManualArrayLoader.h"
#include "destruction/ManualHostLoader.h"
#include "destruction/UtilGiantBlockMaterialReplace.h"
#include "destruction/VoxelChunkDataMesher.h"
#include "destruction/VoxelChunkDataMono.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/voxel/VoxelChunkImporter.h"
#include "play/ProjectLayers.h"
#include "tools/giantgen/DeterministicGuids.h"
#include "tools/giantgen/VoxelFigure.h"

namespace giantgen {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::Vector3Int;
using namespace Quillmoor::Brakka;

// One checked entry of the part list. ParseParts fills it by position, so the order of the members
// matters.
struct PartEntry {
  std::string name;
  std::string parent;  // empty for the root
  Direction dir = Direction::Positive_X;
  float health = 1;
  bool disintegrate = false;
  bool destructible = true;
  bool destroyOnSleep = false;
  // Name of the object this part is moved under near the end of Build; empty leaves it where it
  // was created.
  std::string under;
  // The entry's own JSON, kept so that later steps can report a fault at the right place.
  JsonFields where;
};

// The index of the matching name is cast to the enum, so the order of kNames has to follow the
// values of Direction.
Direction ParseDirection(const JsonFields& f) {
  static const char* kNames[] = {"Positive_X", "Positive_Y", "Positive_Z", "Negative_X", "Negative_Y", "Negative_Z"};
  const std::string s = f.String();
  for (int i = 0; i < 6; ++i)
    if (s == kNames[i]) return static_cast<Direction>(i);
  f.Fail("a direction is one of Positive_X, Positive_Y, Positive_Z, Negative_X, Negative_Y, Negative_Z");
}

// Works in two passes: the first checks each entry by itself and against those before it, the
// second follows the parents once all names are known. A parent may therefore stand later in the
// list than its child.
std::vector<PartEntry> ParseParts(const JsonFields& giant) {
  const JsonFields list = giant.At("parts");
  std::vector<PartEntry> parts;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const JsonFields p = list.At(i);
    p.OnlyKeys({"name", "parent", "dir", "health", "disintegrate", "destructible", "destroyOnSleep", "under", "comment"});
    PartEntry e{p.At("name").String(), p.String("parent", ""), ParseDirection(p.At("dir")),
                static_cast<float>(p.Number("health", 1)), p.Bool("disintegrate", false),
                p.Bool("destructible", true), p.Bool("destroyOnSleep", false), p.String("under", ""), p};
    if (e.name.empty()) p.At("name").Fail("a part needs a name");
    // The negated comparison refuses NaN along with zero and negative values.
    if (!(e.health > 0)) p.At("health").Fail("must be positive");
    // Parents, collapse conditions and weak points find a part by its name, so names must be
    // unique.
    for (const PartEntry& other : parts)
      if (other.name == e.name) p.At("name").Fail("two parts are named \"" + e.name + "\"");
    // Only the first entry has an empty parent, which gives the walk below its single end.
    if ((i == 0) != e.parent.empty())
      p.Fail(i == 0 ? "the first part is the root and hangs from nothing" : "every part but the first names its parent");
    parts.push_back(std::move(e));
  }
  if (parts.empty()) list.Fail("a giant needs at least one part");
  // Every parent is a part, and walking up always reaches the root.
  for (const PartEntry& e : parts) {
    std::set<std::string> seen;
    for (std::string at = e.name; !at.empty();) {
      // Meeting a name twice means the walk is going round: with a under b and b under a, it
      // visits a, b and then a again.
      if (!seen.insert(at).second) e.where.Fail("the parts' parents run in a loop");
      auto it = std::find_if(parts.begin(), parts.end(), [&](const PartEntry& p) { return p.name == at; });
      if (it == parts.end()) e.where.At("parent").Fail("\"" + at + "\" is not a part of the giant");
      at = it->parent;
    }
  }
  return parts;
}

// The chunk's box of voxels, centred as the mesher centres its mesh on the chunk object.
void FitCollider(engine::BoxCollider& box, const engine::VoxelChunkData& chunk, int edge, float scale) {
  // Starts inside out so that the first voxel sets both corners. The chunk must hold at least one
  // voxel, or the size below comes out negative.
  Vector3Int lo{255, 255, 255}, hi{0, 0, 0};
  for (const engine::VoxelCompress& v : chunk.voxels) {
    lo = {std::min<int>(lo.x, v.x), std::min<int>(lo.y, v.y), std::min<int>(lo.z, v.z)};
    hi = {std::max<int>(hi.x, v.x), std::max<int>(hi.y, v.y), std::max<int>(hi.z, v.z)};
  }
  // A voxel fills the space from its index to the next one, hence the + 1 below. With edge 4, half
  // is 1.5; voxels 0 to 3 then give a centre of (0 + 3 + 1) * 0.5 - 1.5 = 0.5 voxels and a size of
  // 4, which at scale 0.25 is 0.125 and 1 units.
  const float half = (edge - 1) * 0.5f;
  box.set_center({((lo.x + hi.x + 1) * 0.5f - half) * scale, ((lo.y + hi.y + 1) * 0.5f - half) * scale,
                  ((lo.z + hi.z + 1) * 0.5f - half) * scale});
  box.set_size({(hi.x - lo.x + 1) * scale, (hi.y - lo.y + 1) * scale, (hi.z - lo.z + 1) * scale});
}

}  // namespace

// The order of the steps matters: blocks exist before the loaders fill the grids, and the giant's
// objects exist before parts are hung under them. The seed affects only the ids handed to the
// host.
BuiltGiant GiantBuilder::Build(SceneObjects& scene, const JsonFields& giant, const std::string& folder,
                               const std::string& seed) {
  giant.OnlyKeys({"name", "position", "yaw", "voxelSize", "shapeUnit", "chunkSize", "palette", "shapes", "vox", "parts",
                  "disintegrate", "collapse", "weakPoints", "weakColor", "components", "objects", "comment"});
  const std::string name = giant.At("name").String();
  const float scale = static_cast<float>(giant.Number("voxelSize", 0.25));
  const int edge = giant.Int("chunkSize", 4);
  if (!(scale > 0.01f && scale < 10)) giant.At("voxelSize").Fail("a voxel measures between 0.01 and 10 units");
  if (edge < 1 || edge > 32) giant.At("chunkSize").Fail("a chunk edge lies in 1..32 voxels");
  // Shapes, object positions ("at") and weak-point boxes are given in shape units.
  const float unit = static_cast<float>(giant.Number("shapeUnit", scale));
  if (!(unit > 0.01f && unit < 10)) giant.At("shapeUnit").Fail("a shape unit measures between 0.01 and 10 units");
  // Voxels per shape unit: a shape unit of 0.5 with voxels of 0.25 gives 2. Without "shapeUnit" it
  // is 1.
  const float toVoxels = unit / scale;

  const std::vector<PartEntry> parts = ParseParts(giant);
  std::vector<std::string> partNames;
  for (const PartEntry& p : parts) partNames.push_back(p.name);
  const VoxelFigure figure = VoxelFigure::Build(giant, partNames, edge, toVoxels, folder);

  BuiltGiant out;
  GameObject* root = scene.Create(name);
  out.root = root;
  root->transform().set_localPosition(giant.Vec3("position", {}));
  root->transform().set_localEulerAngles({0, static_cast<float>(giant.Number("yaw", 0)), 0});
  auto* host = root->AddComponent<BlockDestructionHost>();
  out.host = host;
  host->Disintegrate = giant.Bool("disintegrate", false);
  auto* rule = root->AddComponent<Korvane::BlockDestructionConditionManager>();
  auto* mesher = root->AddComponent<VoxelChunkDataMesher>();

  // Part objects stand where the root stands, so chunk positions are giant coordinates.
  std::vector<GameObject*> partObjects;
  std::vector<GameObject*> holders;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The first part lives on the root itself, and its blocks go into a child holder that bears
    // the part's name. For the other parts, object and holder are the same.
    GameObject* object = i == 0 ? root : scene.Create(parts[i].name, root);
    GameObject* holder = i == 0 ? scene.Create(parts[i].name, root) : object;
    auto* part = object->AddComponent<BlockDestructionParent>();
    part->Disintergrate = parts[i].disintegrate;
    part->Destructible = parts[i].destructible;
    part->DestroyOnSleep = parts[i].destroyOnSleep;
    // For the first part this ties the name to the root, not to the holder of the same name.
    scene.Alias(parts[i].name, object);
    partObjects.push_back(object);
    holders.push_back(holder);
  }

  const int giantLayer = ProjectLayers::Giant;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::optional<engine::VoxelImport> imported = engine::VoxelChunkImporter::Import(
        figure.PartModel(static_cast<int>(i)), 0, {edge, scale});
    if (!imported) parts[i].where.Fail("its voxels could not be cut into chunks (see the log)");
    const Vector3 origin{static_cast<float>(figure.origin().x), 0, static_cast<float>(figure.origin().z)};
    // The importer places chunks by its own offset for this one model. The shift replaces it with
    // the figure's origin, which is the same for all parts, so their blocks line up. With origin x
    // -8, offset x -10 and scale 0.25, blocks move by 0.5.
    const Vector3 shift = (origin - imported->localOffset) * scale;
    for (std::size_t c = 0; c < imported->chunkDatas.size(); ++c) {
      // chunkObjects and chunkDatas run in parallel: the same index gives a block's place and its
      // voxels.
      GameObject* block = scene.Create(imported->chunkObjects[c].name, holders[i]);
      block->set_layer(giantLayer);
      block->transform().set_localPosition(imported->chunkObjects[c].localPosition + shift);
      auto* data = block->AddComponent<VoxelChunkDataMono>();
      data->Set(imported->chunkDatas[c]);
      block->AddComponent<BlockDestructionChild>()->Health = parts[i].health;
      FitCollider(*block->AddComponent<engine::BoxCollider>(), imported->chunkDatas[c], edge, scale);
      mesher->VoxelChunkDataMonos.emplace_back(data);
      ++out.blockCount;
    }
  }

  // The grids and the branch tree, through the authoring loaders.
  DeterministicGuids guids(seed + "/" + name);
  // Holds a reference to the local guids, so it has to be cleared before Build returns.
  host->IdSource = [&guids] { return guids.Next(); };
  host->AttachLoader();
  auto* hostLoader = root->GetComponent<ManualHostLoader>();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    auto* part = partObjects[i]->GetComponent<BlockDestructionParent>();
    part->AttachLoader();
    part->AttachAutoLoader();
    auto* fill = partObjects[i]->GetComponent<AutoChildrenLoader>();
    fill->Dir = parts[i].dir;
    // Points at the holder and not at the part object, because the root also has the other parts
    // below it.
    fill->Parent = &holders[i]->transform();
    if (i == 0) {
      hostLoader->Parent = part;
      // The root part hangs from nothing, so it is entered with no child; each later part is
      // entered as the child of its parent.
      hostLoader->Child = nullptr;
    } else {
      // ParseParts has made sure that the parent is in the list, so the search cannot run off its
      // end.
      const auto parent = std::find(partNames.begin(), partNames.end(), parts[i].parent) - partNames.begin();
      hostLoader->Parent = partObjects[static_cast<std::size_t>(parent)]->GetComponent<BlockDestructionParent>();
      hostLoader->Child = part;
    }
    hostLoader->AddToBranch();
  }
  // Comes after the loop, when each part has its loaders, direction and holder set for the fill.
  host->AttachAutoLoader();
  root->GetComponent<AutoHostLoader>()->AutoFillChildrenManualArrayLoaders();
  // Gathers the names of all parts left without a grid, so that one message reports them together.
  std::string unsaved;
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (!partObjects[i]->GetComponent<BlockDestructionParent>()->HasGrid())
      unsaved += (unsaved.empty() ? "" : ", ") + parts[i].name;
  if (!unsaved.empty())
    giant.At("parts").Fail("the blocks of " + unsaved + " do not all join face to face at chunk size " +
                           std::to_string(edge) + " (thicken the part or join its pieces)");
  if (!host->CheckValidity(true)) giant.At("parts").Fail("the branch tree does not validate (see the log)");
  host->IdSource = nullptr;
  // The loaders have done their work once the tree validates, so they are taken off the giant
  // again.
  engine::DestroyImmediate(hostLoader);
  engine::DestroyImmediate(root->GetComponent<AutoHostLoader>());
  for (GameObject* object : partObjects) {
    engine::DestroyImmediate(object->GetComponent<AutoChildrenLoader>());
    engine::DestroyImmediate(object->GetComponent<ManualArrayLoader>());
  }

  // The voxel meshes, built when the level starts.
  mesher->chunkSize = {edge, edge, edge};
  mesher->voxelSize = figure.size();
  mesher->localOffset = {static_cast<float>(figure.origin().x), 0, static_cast<float>(figure.origin().z)};
  mesher->importScale = {scale, scale, scale};
  for (const engine::Color32& c : figure.palette()) mesher->paletteColors.push_back(c.ToColor());

  // Collapse conditions.
  auto partOf = [&](const JsonFields& where) {
    const std::string n = where.String();
    auto it = std::find(partNames.begin(), partNames.end(), n);
    if (it == partNames.end()) where.Fail("\"" + n + "\" is not a part of the giant");
    return partObjects[static_cast<std::size_t>(it - partNames.begin())]->GetComponent<BlockDestructionParent>();
  };
  if (giant.Has("collapse"))
    for (std::size_t i = 0; i < giant.At("collapse").Size(); ++i) {
      // Each inner list becomes one condition: [["legL", "legR"], ["head"]] gives two, the first
      // with two parents.
      const JsonFields list = giant.At("collapse").At(i);
      Korvane::BlockDestructionCondition condition;
      for (std::size_t k = 0; k < list.Size(); ++k) condition.Parents.emplace_back(partOf(list.At(k)));
      if (condition.Parents.empty()) list.Fail("a collapse condition lists at least one part");
      rule->DestructionConditions.push_back(std::move(condition));
    }

  // Takes shape units in the root's space, despite its name: with a unit of 0.5, (4, 0, 0) becomes
  // (2, 0, 0) before the root's transform is applied.
  const auto voxelToWorld = [root, unit](Vector3 v) { return root->transform().TransformPoint(v * unit); };
  const Vector3 originVoxels{static_cast<float>(figure.origin().x), 0, static_cast<float>(figure.origin().z)};
  {
    const Vector3 a = originVoxels * scale, b = (originVoxels + Vector3{float(figure.size().x), float(figure.size().y),
                                                                        float(figure.size().z)}) * scale;
    out.boundsMin = out.boundsMax = root->transform().TransformPoint(a);
    // The yaw can turn any corner into the outermost one, so all eight are transformed. The bits
    // of k choose the sides: k = 5 takes x and z from b and y from a.
    for (int k = 0; k < 8; ++k) {
      const Vector3 corner{k & 1 ? b.x : a.x, k & 2 ? b.y : a.y, k & 4 ? b.z : a.z};
      const Vector3 w = root->transform().TransformPoint(corner);
      out.boundsMin = Vector3::Min(out.boundsMin, w);
      out.boundsMax = Vector3::Max(out.boundsMax, w);
    }
  }

  // Weak points: a marker box over a part's voxels (a quarter block inside them) or a given box.
  if (giant.Has("weakPoints")) {
    const engine::Color color = giant.Has("weakColor") ? giant.At("weakColor").Color() : engine::Color::red();
    for (std::size_t i = 0; i < giant.At("weakPoints").Size(); ++i) {
      const JsonFields w = giant.At("weakPoints").At(i);
      w.OnlyKeys({"part", "min", "max"});
      Vector3 lo, hi;
      if (w.Has("part")) {
        // Called only for its check: an unknown name fails here, before the index is looked up.
        partOf(w.At("part"));
        const auto index = std::find(partNames.begin(), partNames.end(), w.At("part").String()) - partNames.begin();
        const auto [a, b] = figure.Bounds(static_cast<int>(index));
        // A quarter of the chunk edge, in voxels: 1 for an edge of 4. A part only 2 voxels thick
        // then has lo equal to hi on that axis and is refused below.
        const Vector3 inset = Vector3{1, 1, 1} * (edge * 0.25f);
        lo = Vector3{float(a.x), float(a.y), float(a.z)} + originVoxels + inset;
        hi = Vector3{float(b.x), float(b.y), float(b.z)} + originVoxels - inset;
      } else {
        // Given boxes are already in the root's space, so no origin is added. With 2 voxels per
        // unit and scale 0.25, x from 2 to 6 becomes 4 to 12 voxels, then a centre of 2 and a size
        // of 2.
        lo = w.At("min").Vec3() * toVoxels;
        hi = w.At("max").Vec3() * toVoxels;
      }
      if (!(lo.x < hi.x && lo.y < hi.y && lo.z < hi.z)) w.Fail("the weak-point box is empty");
      GameObject* marker = scene.Create("WeakPoint" + std::to_string(i), root);
      marker->transform().set_localPosition((lo + hi) * 0.5f * scale);
      auto* box = marker->AddComponent<engine::BoxCollider>();
      box->set_size((hi - lo) * scale);
      // A trigger marks the volume without pushing other bodies away.
      box->set_isTrigger(true);
      marker->AddComponent<UtilGiantBlockMaterialReplace>()->destColor = color;
    }
  }

  // The giant's own objects (pivots, lasers, faces), then the parts that hang under them.
  if (giant.Has("objects"))
    for (std::size_t i = 0; i < giant.At("objects").Size(); ++i)
      scene.CreateFromDescription(giant.At("objects").At(i), root, voxelToWorld);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].under.empty()) continue;
    if (i == 0) parts[i].where.At("under").Fail("the root part stays on the giant's own object");
    GameObject* pivot = scene.Require(parts[i].where.At("under"), parts[i].under);
    // Counts an object as being under itself. A pivot may therefore be the root, but not the part
    // that is to be moved.
    auto isUnder = [](const engine::Transform* t, const engine::Transform* ancestor) {
      for (; t; t = t->parent())
        if (t == ancestor) return true;
      return false;
    };
    // Tests the hierarchy as earlier moves have left it, so two parts cannot hang under each
    // other: once a is under b, moving b under a is refused.
    if (!isUnder(&pivot->transform(), &root->transform()) || isUnder(&pivot->transform(), &partObjects[i]->transform()))
      parts[i].where.At("under").Fail("names no object of the giant outside the part itself");
    partObjects[i]->transform().SetParent(&pivot->transform(), true);
  }
  // Comes last, when the blocks, markers and objects exist and the parts hang in their final
  // places.
  if (giant.Has("components"))
    for (std::size_t i = 0; i < giant.At("components").Size(); ++i)
      scene.AddComponent(*root, giant.At("components").At(i));
  return out;
}

}  // namespace giantgen
