#pragma once
// The root of one giant: registers its body parts, keeps the branch tree of which parts hang
// from which, carries hanging parts away when a part is cut, and collapses the whole giant.

#include <functional>
#include <string>
#include <vector>

#include "core/kit/MulticastAction.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Korvane {
class BlockDestructionConditionManager;
}

namespace Quillmoor::Brakka {

class BlockDestructionBase;
class BlockDestructionParent;

class BlockDestructionHost : public engine::Component {
 public:
  // Off: parts detached by a cut are carried along under the cut part; on: they fall loose.
  bool Disintegrate = false;
  std::vector<engine::Ref<BlockDestructionBase>> Parents;  // the registry, in registry order
  // One branch string per piece: "ID|childID|childID...".
  std::vector<std::string> ChildrenIds;
  std::vector<std::string> PrintedIds;
  bool Valid = false;
  bool performedCheck = false;
  std::vector<bool> ConnectedCheck;  // per registry slot: still connected
  // The giant's block-removed event (removed blocks, weak-point blocks among them).
  Korvane::MulticastAction<int, int> ActionBlockCountRemove;

  int InitBlockChildCount() const { return initBlockChildCount; }
  Korvane::BlockDestructionConditionManager* ConditionMgr() const { return conditionMgr.get(); }
  BlockDestructionParent* SelfParent() const { return selfParent.get(); }

  bool CheckValidity(bool log);
  void NotifyHostOfDestruction(BlockDestructionBase* piece);
  bool IsEndBranch(BlockDestructionBase* piece) const;
  void RemoveRootParent();
  void UpdateBlockCountRemove(int removeCount, int weaknessRemoveCount);

  // Authoring: editing the registry and the branch strings. Every edit drops the last
  // validation, so the next CheckValidity runs again.
  void AddParent(BlockDestructionBase* piece);
  void RemoveParent(BlockDestructionBase* piece);
  void AddChildBranch(BlockDestructionBase* parent, BlockDestructionBase* child);
  void RemoveChildBranch(BlockDestructionBase* parent, BlockDestructionBase* child);
  bool ConfirmRegistered(BlockDestructionBase* piece);
  // "Block: <owner> | Children found: <n> / <child> ..." per branch string.
  std::vector<std::string> PrintStoreToString(bool PrintToConsole);
  // A ManualHostLoader on this object (added when missing), connected to the host.
  bool AttachLoader();
  // An AutoHostLoader on this object, added when missing.
  bool AttachAutoLoader();
  // Where AddParent takes fresh IDs from (a tool that must write the same files each run);
  // unset: a random GUID each.
  std::function<std::string()> IdSource;

  void Serialize(engine::Fields& f) override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ValidateBranchesAndInterfaces();
  bool InfiniteBranchChecker();
  bool InfiniteSearch(int start, int current, std::vector<std::uint8_t>& state);
  bool MulitpleParentCheck(bool log);
  void AttachToSeperation(const engine::Ref<engine::GameObject>& anchor, const std::string& childId);
  int FindBranch(const std::string& id) const;  // index of the branch string, -1 when none
  int FindPiece(const std::string& id) const;   // first registry slot, -1 when none
  void WarnNullBranch();
  void ForgetValidation();
  bool IsRegistered(const BlockDestructionBase* piece) const;

  int initBlockChildCount = 0;
  engine::Ref<Korvane::BlockDestructionConditionManager> conditionMgr;
  engine::Ref<BlockDestructionParent> selfParent;
};

// The fields of a branch string, split at '|'.
std::vector<std::string> SplitBranch(const std::string& branch);

}  // namespace Quillmoor::Brakka
