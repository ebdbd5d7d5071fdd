/*
 * Keeps the giant's pieces as a registry plus branch strings that say which piece hangs from
 * which, and takes hanging pieces along when one is cut. Start prunes and validates both lists,
 * starts the pieces, counts their blocks and binds the collapse rule, in that order, since the
 * later steps use the earlier ones. A cut enters at NotifyHostOfDestruction, which walks the
 * piece's branch through AttachToSeperation and back into itself for deeper levels; ConnectedCheck
 * stops a slot from being detached twice. No hanging piece is detached while Valid is false.
 */
#include "destruction/BlockDestructionHost.h"

#include "destruction/BlockDestructionChild.h"
#include "destruction/BlockDestructionConditionManager.h"
#include "destruction/BlockDestructionParent.h"
#include "destruction/LevelServices.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Quillmoor::Brakka {

ENGINE_COMPONENT(BlockDestructionHost);

// "A|B|C" gives A, B and C, and an empty string gives one empty field, so callers can read
// fields[0] without a check.
std::vector<std::string> SplitBranch(const std::string& branch) {
  std::vector<std::string> fields;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t bar = branch.find('|', begin);
    fields.push_back(branch.substr(begin, bar == std::string::npos ? std::string::npos : bar - begin));
    if (bar == std::string::npos) return fields;
    begin = bar + 1;
  }
}

namespace {
std::string FirstField(const std::string& branch) { return branch.substr(0, branch.find('|')); }
}  // namespace

void BlockDestructionHost::Serialize(engine::Fields& f) {
  f("Disintegrate", Disintegrate);
  f("Parents", Parents);
  f("ChildrenIds", ChildrenIds);
  f("PrintedIds", PrintedIds);
  f("Valid", Valid);
}

void BlockDestructionHost::Start() {
  // An empty registry is still a registry: the collapse rule is bound either way, so the
  // counts that falling blocks report on this giant reach it.
  CheckValidity(false);
  // Sized only after CheckValidity, which may erase registry entries; the flags are matched to
  // Parents by slot.
  ConnectedCheck.assign(Parents.size(), true);
  initBlockChildCount = 0;
  for (const auto& ref : Parents) {
    if (BlockDestructionBase* piece = ref.get()) {
      // OnStart has to come before the count: a part restores its grid there and reports 0 blocks
      // without one.
      piece->OnStart();
      initBlockChildCount += piece->GetBlockCount();
    }
  }
  conditionMgr = GetComponent<Korvane::BlockDestructionConditionManager>();
  if (auto* rule = conditionMgr.get()) rule->InitRootHost(this);
  selfParent = GetComponent<BlockDestructionParent>();
}

void BlockDestructionHost::OnDestroy() {
  if (auto* rule = conditionMgr.get()) rule->UninitRootHost();
}

int BlockDestructionHost::FindBranch(const std::string& id) const {
  for (std::size_t i = 0; i < ChildrenIds.size(); ++i)
    if (FirstField(ChildrenIds[i]) == id) return static_cast<int>(i);
  return -1;
}

int BlockDestructionHost::FindPiece(const std::string& id) const {
  for (std::size_t i = 0; i < Parents.size(); ++i)
    if (const BlockDestructionBase* piece = Parents[i].get(); piece && piece->ID == id) return static_cast<int>(i);
  return -1;
}

void BlockDestructionHost::WarnNullBranch() {
  engine::Log::Warning("Null branch found, check canceled and attempting to validate, please try again.");
}

// Without log the check runs once and later calls return the stored Valid; with log it runs each
// time and names the failures. A piece whose HostContainer is not this host, a loop or an empty
// registry makes the structure invalid.
bool BlockDestructionHost::CheckValidity(bool log) {
  if (log || !performedCheck) {
    Valid = false;
    ValidateBranchesAndInterfaces();
    if (InfiniteBranchChecker()) {
      if (!Parents.empty()) {
        Valid = true;
        for (const auto& ref : Parents) {
          BlockDestructionBase* piece = ref.get();
          if (piece && piece->HostContainer.get() == this) continue;
          Valid = false;
          if (log)
            engine::Log::Error((piece ? piece->gameObject().name() : std::string("(missing)")) +
                               " - Host Container doesnt match this object: Validation failed");
        }
      } else if (log) {
        engine::Log::Info("Empty structure is invalid by default");
      }
    } else if (log) {
      engine::Log::Error("Infinite loop checker failed: Validation failed");
    }
    MulitpleParentCheck(log);
    performedCheck = true;
  }
  if (!ChildrenIds.empty()) PrintedIds = ChildrenIds;
  return Valid;
}

// Pieces without a branch go first, then branches without a piece, then child IDs that name no
// piece. With pieces A and B and branches "A|B|C" and "D", B is dropped for want of a branch, the
// first string shrinks to "A" and "D" is erased. If either list is empty, nothing is touched.
void BlockDestructionHost::ValidateBranchesAndInterfaces() {
  if (Parents.empty() || ChildrenIds.empty()) return;
  for (std::size_t i = 0; i < Parents.size();) {
    const BlockDestructionBase* piece = Parents[i].get();
    if (!piece || FindBranch(piece->ID) < 0)
      Parents.erase(Parents.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  for (std::size_t i = 0; i < ChildrenIds.size();) {
    std::vector<std::string> fields = SplitBranch(ChildrenIds[i]);
    if (FindPiece(fields[0]) < 0) {
      ChildrenIds.erase(ChildrenIds.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    std::string rebuilt = fields[0];
    for (std::size_t f = 1; f < fields.size(); ++f)
      if (FindPiece(fields[f]) >= 0) rebuilt += "|" + fields[f];
    ChildrenIds[i] = std::move(rebuilt);
    ++i;
  }
}

bool BlockDestructionHost::InfiniteBranchChecker() {
  if (Parents.empty() || ChildrenIds.empty()) return true;
  for (std::size_t i = 0; i < Parents.size(); ++i) {
    const BlockDestructionBase* piece = Parents[i].get();
    if (!piece || FindBranch(piece->ID) < 0) {
      WarnNullBranch();
      ValidateBranchesAndInterfaces();
      return false;
    }
    // Marks of this walk: 1 on the current path, 2 fully walked (and passed).
    std::vector<std::uint8_t> state(Parents.size(), 0);
    if (!InfiniteSearch(static_cast<int>(i), static_cast<int>(i), state)) return false;
  }
  return true;
}

// Walks depth first. With "A|B", "B|C" and "C|B" the walk from A finds B still marked 1 when C
// names it, and fails. With "A|B|C", "B|D", "C|D" and "D", piece D is marked 2 at the second visit
// and skipped, so a shared child is no loop.
bool BlockDestructionHost::InfiniteSearch(int start, int current, std::vector<std::uint8_t>& state) {
  state[static_cast<std::size_t>(current)] = 1;
  const std::vector<std::string> fields =
      SplitBranch(ChildrenIds[static_cast<std::size_t>(FindBranch(Parents[static_cast<std::size_t>(current)]->ID))]);
  for (std::size_t f = 1; f < fields.size(); ++f) {
    const int child = FindPiece(fields[f]);
    if (child == start) return false;
    if (child < 0 || FindBranch(fields[f]) < 0) {
      WarnNullBranch();
      // The repair can shift registry slots that the callers hold as indexes, so the walk must end
      // here.
      ValidateBranchesAndInterfaces();
      return false;
    }
    // A loop further down that never comes back to the start piece still fails.
    if (state[static_cast<std::size_t>(child)] == 1) return false;
    if (state[static_cast<std::size_t>(child)] == 2) continue;
    if (!InfiniteSearch(start, child, state)) return false;
  }
  state[static_cast<std::size_t>(current)] = 2;
  return true;
}

bool BlockDestructionHost::MulitpleParentCheck(bool log) {
  if (Parents.empty() || ChildrenIds.empty()) return false;
  bool any = false;
  for (const auto& ref : Parents) {
    const BlockDestructionBase* piece = ref.get();
    if (!piece) continue;
    int count = 0;
    for (const std::string& branch : ChildrenIds) {
      const std::vector<std::string> fields = SplitBranch(branch);
      // Two mentions settle it, and the same ID twice in one branch counts as two.
      for (std::size_t f = 1; f < fields.size() && count < 2; ++f)
        if (fields[f] == piece->ID) ++count;
      if (count >= 2) break;
    }
    if (count >= 2) {
      any = true;
      if (log)
        engine::Log::Warning(piece->gameObject().name() +
                             " has been found under multiple parents, this could cause unexpected behaviour during gameplay.");
    }
  }
  return any;
}

bool BlockDestructionHost::IsEndBranch(BlockDestructionBase* piece) const {
  if (!piece) return false;
  const int b = FindBranch(piece->ID);
  return b >= 0 && ChildrenIds[static_cast<std::size_t>(b)].find('|') == std::string::npos;
}

void BlockDestructionHost::NotifyHostOfDestruction(BlockDestructionBase* piece) {
  if (!Valid || !piece) return;
  bool registered = false;
  for (const auto& ref : Parents) registered = registered || ref.get() == piece;
  if (!registered) return;
  // A block that breaks by itself clears its slot, so a later cut above it does not detach it
  // again. The typeid test takes this exact class, not types derived from it.
  if (typeid(*piece) == typeid(BlockDestructionChild))
    for (std::size_t i = 0; i < Parents.size() && i < ConnectedCheck.size(); ++i)
      if (Parents[i].get() == piece) ConnectedCheck[i] = false;
  const int b = FindBranch(piece->ID);
  if (b < 0 || ChildrenIds[static_cast<std::size_t>(b)].empty()) return;
  const engine::Ref<engine::GameObject> anchor(piece->RequestObject(false));
  const std::vector<std::string> fields = SplitBranch(ChildrenIds[static_cast<std::size_t>(b)]);
  for (std::size_t f = 1; f < fields.size(); ++f) AttachToSeperation(anchor, fields[f]);
}

void BlockDestructionHost::AttachToSeperation(const engine::Ref<engine::GameObject>& anchor,
                                              const std::string& childId) {
  const int slot = FindPiece(childId);
  if (slot < 0 || static_cast<std::size_t>(slot) >= ConnectedCheck.size()) return;
  if (!ConnectedCheck[static_cast<std::size_t>(slot)]) return;  // each piece is detached once
  // Cleared before the child is notified, because that call can come back here for the same slot.
  ConnectedCheck[static_cast<std::size_t>(slot)] = false;
  if (FindBranch(childId) < 0) return;
  BlockDestructionBase* child = Parents[static_cast<std::size_t>(slot)].get();
  if (!child) return;
  // The child first gathers its own hanging pieces. With "A|B" and "B|C", both being parts, and
  // Disintegrate off, a cut of A puts C under B and then B under A.
  child->NotifyDestruction();
  engine::GameObject* anchorObject = anchor.get();
  child->InitiateBreak(Disintegrate || !anchorObject ? nullptr : &anchorObject->transform());
}

void BlockDestructionHost::RemoveRootParent() {
  if (BlockDestructionParent* root = selfParent.get()) {
    // Pieces hanging from the root are attached before it falls, so with Disintegrate off they go
    // down under it.
    NotifyHostOfDestruction(root);
    root->InitiateBreak(nullptr);
  } else {
    engine::Log::Warning("BlockDestructionHost \"" + name() + "\": no root part on the host's object to collapse");
  }
  LevelServices::Current().PlayGlassSound(transform().position(), 10);
}

// Fallen blocks report 1 each, a fallen part the blocks still standing in it; the collapse rule
// listens here once InitRootHost has run.
void BlockDestructionHost::UpdateBlockCountRemove(int removeCount, int weaknessRemoveCount) {
  ActionBlockCountRemove.Invoke(removeCount, weaknessRemoveCount);
}

}  // namespace Quillmoor::Brakka
