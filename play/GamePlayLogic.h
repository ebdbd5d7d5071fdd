#pragma once
// The level's play logic, reduced to what the giant's destruction reaches: the giant, the win,
// and the two progress values the screens read.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quillmoor::Brakka {
class BlockDestructionHost;
}

class GamePlayLogic : public engine::Component {
 public:
  // The live instance, or null outside a level scene.
  static GamePlayLogic* Instance() { return instance_; }

  engine::Ref<Quillmoor::Brakka::BlockDestructionHost> Giant;

  void GameWin();
  bool IsWin() const { return isWin_; }
  int WinCount() const { return winCount_; }  // GameWin calls, a repeated win included

  // The giant's destruction progress and weak-point progress, 0 without a giant.
  float GetGiantLoseHPRatio() const;
  float GetStarScoreProgression() const;

  void Serialize(engine::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline GamePlayLogic* instance_ = nullptr;
  bool isWin_ = false;
  int winCount_ = 0;
};
