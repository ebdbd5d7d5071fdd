/*
 * Runs one body part: its grid of blocks, the check after a block breaks, and the fall of the part
 * itself. OnStart turns the stored cells into blocks_ plus a grid of indexes into it, then hooks
 * each block so that its break leads to CheckForBreak and its fall to OnChildFell. blocks_,
 * blockIndex_ and the grid share one numbering and have to be rebuilt together. The host enters
 * through InitiateBreak, either to drop the part or to carry it under another piece, and
 * OnBreakNotify reports the break to the collapse conditions.
 */
#include "destruction/BlockDestructionParent.h"

#include <unordered_set>

#include "destruction/AutoChildrenLoader.h"
#include "destruction/BlockDestructionChild.h"
#include "destruction/BlockDestructionHost.h"
#include "destruction/BlockRefGrid.h"
#include "destruction/LevelServices.h"
#include "destruction/ManualArrayLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Quillmoor::Brakka {

ENGINE_COMPONENT(BlockDestructionParent);

void BlockDestructionParent::Serialize(engine::Fields& f) {
  BlockDestructionBase::Serialize(f);
  f("Disintergrate", Disintergrate);
  f("SerializedArray", SerializedArray);
  f("ArraySizes", ArraySizes);
}

void BlockDestructionParent::OnStart() {
  RestoreArray();
  LoadActionintoChildren();
}

void BlockDestructionParent::RestoreArray() {
  restored_ = true;
  blocks_.clear();
  blockIndex_.clear();
  engine::Vector3Int sizes = ArraySizes;
  const std::int64_t cells = BlockGrid::CellCount(sizes);
  if (cells <= 0) {
    // A count of 0 with no stored cells is simply a part without a grid; 0 with stored cells, or a
    // negative count, is an error.
    if (!SerializedArray.empty() || cells < 0)
      engine::Log::Error("BlockDestructionParent \"" + name() + "\": unusable grid size " + std::to_string(sizes.x) +
                         " x " + std::to_string(sizes.y) + " x " + std::to_string(sizes.z) + "; the part has no grid");
    grid_ = BlockGrid();
    hasGrid_ = false;
    return;
  }
  if (static_cast<long long>(SerializedArray.size()) != cells)
    engine::Log::Error("BlockDestructionParent \"" + name() + "\": " + std::to_string(SerializedArray.size()) +
                       " cells stored for a grid of " + std::to_string(cells) + "; missing cells are empty");
  // -1 marks an empty cell. Stored cells X, empty, X, Y become 0, -1, 0, 1 with blocks_ holding X
  // and Y, so a block spanning several cells is one entry.
  std::vector<int> numbered(static_cast<std::size_t>(cells), -1);
  std::unordered_set<const BlockDestructionChild*> refused;
  for (std::size_t i = 0; i < numbered.size() && i < SerializedArray.size(); ++i) {
    BlockDestructionChild* block = SerializedArray[i].get();
    if (!block) continue;
    // A block belongs to one part: only its owner hears of its fall, so a second part's grid
    // would go on holding it as standing.
    if (BlockDestructionParent* owner = block->Owner(); owner && owner != this) {
      // A refused block is logged once, however many cells it fills. Ownership is set in
      // LoadActionintoChildren, so of two parts sharing a block the one started first keeps it.
      if (refused.insert(block).second)
        engine::Log::Error("BlockDestructionParent \"" + name() + "\": block \"" + block->name() +
                           "\" already belongs to part \"" + owner->name() + "\"; left out of this part");
      continue;
    }
    auto [it, added] = blockIndex_.try_emplace(block, static_cast<int>(blocks_.size()));
    if (added) blocks_.emplace_back(block);
    numbered[i] = it->second;
  }
  grid_ = BlockGrid(sizes, numbered);
  hasGrid_ = true;
}

int BlockDestructionParent::LoadActionintoChildren() {
  if (!hasGrid_) return 0;
  int count = 0;
  // The callback keeps a Ref and tests it on each call, so a block that outlives its part skips
  // the check.
  engine::Ref<BlockDestructionParent> self(this);
  grid_.ForEachOccupiedCell([&](int b) {
    BlockDestructionChild* block = blocks_[static_cast<std::size_t>(b)].get();
    if (!block) return;
    block->OnStart();
    block->BreakTriggered = [self](BlockDestructionChild& child) {
      if (BlockDestructionParent* part = self.get()) part->CheckForBreak(child);
    };
    block->SetOwner(this, b);
    ++count;
  });
  return count;
}

void BlockDestructionParent::FlattenArray() {
  if (!hasGrid_) return;
  ArraySizes = grid_.ArraySizes();
  const std::vector<int> cells = grid_.FlattenArray();
  SerializedArray.assign(cells.size(), nullptr);
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i] >= 0) SerializedArray[i] = blocks_[static_cast<std::size_t>(cells[i])];
}

BlockDestructionChild* BlockDestructionParent::ChildBlockAt(engine::Vector3Int cell) const {
  if (!hasGrid_) return nullptr;
  const int b = grid_.BlockAt(cell);
  return b < 0 ? nullptr : blocks_[static_cast<std::size_t>(b)].get();
}

int BlockDestructionParent::IndexOf(const BlockDestructionChild& child) const {
  // The number the block was given here, when it is still this part's; else the table.
  if (const int b = child.OwnerIndex(); b >= 0 && static_cast<std::size_t>(b) < blocks_.size() &&
                                        blocks_[static_cast<std::size_t>(b)].get() == &child)
    return b;
  auto it = blockIndex_.find(&child);
  return it == blockIndex_.end() ? -1 : it->second;
}

// Called from the block's InitiateBreak whatever caused the fall, so the grid also learns of
// blocks that its own check did not fell.
void BlockDestructionParent::OnChildFell(BlockDestructionChild& child) {
  if (const int b = IndexOf(child); b >= 0) grid_.SetDestroyed(b);
}

void BlockDestructionParent::CheckForBreak(BlockDestructionChild& child) {
  const int b = IndexOf(child);
  if (!hasGrid_ || b < 0) return;
  // Each block the grid lets go falls through InitiateBreak, which comes back through OnChildFell
  // while this call is still running.
  const BlockGrid::BreakResult& result = grid_.CheckForBreak(b, Destructible, [this](int fallen) {
    if (BlockDestructionChild* block = blocks_[static_cast<std::size_t>(fallen)].get()) block->InitiateBreak(nullptr);
  });
  // What follows may run further checks of this grid (a block registered as a branch entry).
  const bool held = result.held, evaluated = result.evaluated, cut = result.cut;
  if (!held) return;
  if (cut)
    if (BlockDestructionHost* host = HostContainer.get()) host->NotifyHostOfDestruction(this);
  // Full separation is reported as a break although InitiateBreak has not run for the part, so
  // Destroyed may still be false.
  if (evaluated && grid_.HasFullSeperation()) OnBreakNotify.Invoke(*this);
}

engine::GameObject* BlockDestructionParent::RequestObject(bool) { return &gameObject(); }

void BlockDestructionParent::NotifyDestruction() {
  if (BlockDestructionHost* host = HostContainer.get()) host->NotifyHostOfDestruction(this);
}

void BlockDestructionParent::DisintegrateBlocks() {
  if (!hasGrid_) return;
  grid_.ForEachOccupiedCell([this](int b) {
    if (BlockDestructionChild* block = blocks_[static_cast<std::size_t>(b)].get()) block->InitiateBreak(nullptr);
  });
}

// With a parent the part is moved but not marked Destroyed, so it can still fall later, and the
// part itself reports no blocks. Once it has fallen, further calls do nothing.
void BlockDestructionParent::InitiateBreak(engine::Transform* parent) {
  if (Destroyed) return;
  if (!parent) {
    Destroyed = true;
    // Comes before the count. In a level with a giant and 20 blocks standing, disintegration makes
    // each block report 1 and the part then adds 0; without it the part reports all 20. Counting
    // first would give 40.
    if (Disintergrate) DisintegrateBlocks();
    const LevelServices& level = LevelServices::Current();
    transform().SetParent(level.PartBreakawayRoot(), true);
    if (level.Giant()) {
      int count = 0, weak = 0;
      GetUndestroyedChildBlockCount(count, weak);
      if (BlockDestructionHost* host = HostContainer.get())
        host->UpdateBlockCountRemove(count, weak);
      else
        engine::Log::Warning("BlockDestructionParent \"" + name() + "\" fell without a host to count it");
    }
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body) body = gameObject().AddComponent<engine::Rigidbody>();
    rigidbodyRef = body;
    body->set_useGravity(true);
    body->set_isKinematic(false);
    body->set_sleepThreshold(body->mass());
    if (DestroyOnSleep) StartRoutine(WaitUntillSleep());
  } else {
    if (Disintergrate) DisintegrateBlocks();
    transform().SetParent(parent, true);
  }
  // Sent for a carried part too, so being taken away with another piece counts as this part's
  // break in the collapse conditions.
  OnBreakNotify.Invoke(*this);
  OnBreak.Invoke();
}

int BlockDestructionParent::GetBlockCount() {
  if (Destroyed || !hasGrid_) return 0;
  int count = 0;
  grid_.ForEachOccupiedCell([&](int b) {
    if (BlockDestructionChild* block = blocks_[static_cast<std::size_t>(b)].get()) count += block->GetBlockCount();
  });
  return count;
}

// Fallen blocks are left out because they were reported when they fell. With 5 blocks, 2 of them
// down and 1 of the standing ones a weak point, this gives 3 and 1.
void BlockDestructionParent::GetUndestroyedChildBlockCount(int& removeCount, int& weaknessCount) const {
  removeCount = 0;
  weaknessCount = 0;
  if (!hasGrid_) return;
  grid_.ForEachOccupiedCell([&](int b) {
    const BlockDestructionChild* block = blocks_[static_cast<std::size_t>(b)].get();
    if (!block || block->Destroyed) return;
    ++removeCount;
    if (block->IsWeakness) ++weaknessCount;
  });
}

// A loader that is already there is left as it is; FindConnection runs only on a new one.
bool BlockDestructionParent::AttachLoader() {
  if (GetComponent<ManualArrayLoader>()) return true;
  return gameObject().AddComponent<ManualArrayLoader>()->FindConnection();
}

bool BlockDestructionParent::AttachAutoLoader() {
  if (!GetComponent<AutoChildrenLoader>()) gameObject().AddComponent<AutoChildrenLoader>();
  return true;
}

void BlockDestructionParent::PrintArrayToConsole() const {
  if (!restored_) return;
  const BlockRefGrid grid = BlockRefGrid::FromPart(*this);
  if (grid.CellCount() == 0) {
    engine::Log::Info(name() + ": No entries found in the array.");
    return;
  }
  for (const std::string& line : PrintGrid(grid)) engine::Log::Info(line);
}

}  // namespace Quillmoor::Brakka
