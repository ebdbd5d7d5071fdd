// The authoring side of the host: registry and branch-string edits and their printout.
#include <algorithm>

#include "destruction/AutoHostLoader.h"
#include "destruction/BlockDestructionBase.h"
#include "destruction/BlockDestructionHost.h"
#include "destruction/ManualHostLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Quillmoor::Brakka {

// The edits call this first, so even a refused edit leaves the structure invalid until
// CheckValidity has run.
void BlockDestructionHost::ForgetValidation() {
  Valid = false;
  performedCheck = false;
}

bool BlockDestructionHost::IsRegistered(const BlockDestructionBase* piece) const {
  return piece && std::any_of(Parents.begin(), Parents.end(), [piece](const auto& r) { return r.get() == piece; });
}

// A piece already registered keeps its ID and branch; a new one gets a fresh ID that replaces
// whatever it held, and starts with no children. HostContainer is not touched, and CheckValidity
// fails until it points to this host.
void BlockDestructionHost::AddParent(BlockDestructionBase* piece) {
  ForgetValidation();
  if (!piece || IsRegistered(piece)) return;
  Parents.emplace_back(piece);
  if (IdSource)
    piece->ID = IdSource();
  else
    piece->GenerateID();
  ChildrenIds.push_back(piece->ID);
  PrintedIds = ChildrenIds;
  MulitpleParentCheck(true);
}

// Mentions as a child go first, then the registry slot, then the piece's own branch string.
// Removing B from "A|B", "B|C" and "C" leaves "A" and "C", with C still registered but hanging
// from nothing.
void BlockDestructionHost::RemoveParent(BlockDestructionBase* piece) {
  ForgetValidation();
  if (!piece) return;
  for (const auto& ref : std::vector<engine::Ref<BlockDestructionBase>>(Parents))
    if (BlockDestructionBase* other = ref.get(); other && other != piece) RemoveChildBranch(other, piece);
  std::erase_if(Parents, [piece](const auto& r) { return r.get() == piece; });
  if (const int b = FindBranch(piece->ID); b >= 0) ChildrenIds.erase(ChildrenIds.begin() + b);
  PrintedIds = ChildrenIds;
}

void BlockDestructionHost::AddChildBranch(BlockDestructionBase* parent, BlockDestructionBase* child) {
  ForgetValidation();
  if (!parent || !child) {
    engine::Log::Error("BlockDestructionHost \"" + name() + "\": AddChildBranch needs both a parent and a child");
    return;
  }
  if (parent == child) {
    engine::Log::Error("Same object inserted for both Parent and Child, Operation Canceled");
  } else {
    AddParent(parent);
    AddParent(child);
    const int b = FindBranch(parent->ID);
    if (b >= 0) {
      const std::vector<std::string> fields = SplitBranch(ChildrenIds[static_cast<std::size_t>(b)]);
      // The search skips field 0, the parent's own ID, and keeps a child from being listed twice.
      if (std::find(fields.begin() + 1, fields.end(), child->ID) == fields.end())
        ChildrenIds[static_cast<std::size_t>(b)] += "|" + child->ID;
    }
  }
  // Checked after the edit: with "A|B" in place, hanging A under B makes "B|A", the walk from A
  // returns to A, and the link is taken out again. Both pieces stay registered.
  if (!InfiniteBranchChecker()) {
    engine::Log::Warning("Object inserted would cause an infinite loop, branch reverted.");
    RemoveChildBranch(parent, child);
  }
  ValidateBranchesAndInterfaces();
}

// Takes out each mention of the child in this one branch; the child keeps its registration and its
// own branch string.
void BlockDestructionHost::RemoveChildBranch(BlockDestructionBase* parent, BlockDestructionBase* child) {
  ForgetValidation();
  if (!parent || !child) return;
  const int b = FindBranch(parent->ID);
  if (b < 0) return;
  const std::vector<std::string> fields = SplitBranch(ChildrenIds[static_cast<std::size_t>(b)]);
  std::string rebuilt = fields[0];
  for (std::size_t f = 1; f < fields.size(); ++f)
    if (fields[f] != child->ID) rebuilt += "|" + fields[f];
  ChildrenIds[static_cast<std::size_t>(b)] = std::move(rebuilt);
}

// A failed check repairs the lists but still answers false. The repair only removes, so a
// registered piece without a branch can lose its slot here.
bool BlockDestructionHost::ConfirmRegistered(BlockDestructionBase* piece) {
  if (IsRegistered(piece) && FindBranch(piece->ID) >= 0) return true;
  ValidateBranchesAndInterfaces();
  return false;
}

// A branch of A with children B and C prints as "Block: A | Children found: 2 / B / C", using
// object names instead of IDs.
std::vector<std::string> BlockDestructionHost::PrintStoreToString(bool PrintToConsole) {
  ValidateBranchesAndInterfaces();
  auto nameOf = [this](const std::string& id) {
    const int slot = FindPiece(id);
    return slot < 0 ? std::string("(unregistered)") : Parents[static_cast<std::size_t>(slot)]->gameObject().name();
  };
  std::vector<std::string> lines;
  for (const std::string& branch : ChildrenIds) {
    const std::vector<std::string> fields = SplitBranch(branch);
    std::string line = "Block: " + nameOf(fields[0]);
    if (fields.size() == 1) {
      line += " | No Children found";
    } else {
      line += " | Children found: " + std::to_string(fields.size() - 1);
      for (std::size_t f = 1; f < fields.size(); ++f) line += " / " + nameOf(fields[f]);
    }
    lines.push_back(std::move(line));
  }
  if (PrintToConsole) {
    if (lines.empty()) engine::Log::Info(name() + ": No entries found.");
    for (const std::string& line : lines) engine::Log::Info(line);
  }
  return lines;
}

// FindConnection is called on an existing loader as well as on a new one, and its result is the
// answer.
bool BlockDestructionHost::AttachLoader() {
  auto* loader = GetComponent<ManualHostLoader>();
  if (!loader) loader = gameObject().AddComponent<ManualHostLoader>();
  return loader->FindConnection();
}

bool BlockDestructionHost::AttachAutoLoader() {
  if (!GetComponent<AutoHostLoader>()) gameObject().AddComponent<AutoHostLoader>();
  return true;
}

}  // namespace Quillmoor::Brakka
