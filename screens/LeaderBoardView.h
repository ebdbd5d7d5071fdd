#pragma once
// The leaderboard after a won level: an endless ranking of made-up rivals around the player's
// own row, rolled up by this level's rank gain while the destroyed blocks count up; the tap
// stores rank, blocks and name and moves on.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
class GameObject;
class LoopListView;
class UiParticles;
}  // namespace engine

namespace Korvane {

class LeaderBoardUserSelfItem;

class LeaderBoardView : public BaseView {
 public:
  static constexpr float rankAnimTime = 4.0f;
  static constexpr float selfItemAnimTime = 0.25f;
  static constexpr float rankAnimPrepareTime = 0.5f;

  engine::Ref<engine::LoopListView> llvScrollView;
  engine::Ref<engine::GameObject> llvItemTemplate;
  engine::Ref<LeaderBoardUserSelfItem> itemSelf;
  engine::Ref<engine::Button> btnTap2Continue;
  engine::Ref<engine::UiParticles> pssFinishLeft;
  engine::Ref<engine::UiParticles> pssFinishRight;

  engine::RoutineHandle crRankProcess;
  engine::Tween tweenRankBG;
  engine::Tween tweenRankSelfItem;
  float itemTempateHeight = 0;
  engine::WaitForSecondsRealtime waitRankAnimPrepare{rankAnimPrepareTime};
  engine::WaitForSecondsRealtime waitRankAnimPlay{rankAnimTime};
  engine::WaitForSecondsRealtime waitSelfAnimPlay{selfItemAnimTime};
  std::int32_t increaseRank = 0;
  std::int32_t increaseGiantBlockCount = 0;
  engine::Vector3 selfItemMoveScale{1.05f, 1.05f, 1.0f};
  std::vector<int> idRefresh;
  std::vector<engine::Sprite> spriteRefresh;
  std::vector<std::string> nameRefresh;

  void DoEnter() override;
  void DoExit() override;
  void Init();
  void Uninit();
  engine::GameObject* OnGetItemByIndex(engine::LoopListView& listView, int index);
  void BtnClickTap2Continue();

  // The roll's stages, for whoever watches the screen.
  bool isRollFinished() const { return finished_; }

  void Serialize(engine::Fields& f) override;
  void Awake() override;

 private:
  engine::Routine RankProcess();
  // The own row's offset below the viewport's top.
  float SelfPos() const;
  void ShowBlocks(std::int32_t count);

  std::int32_t currentRank_ = 0;
  std::int32_t currentGiantBlock_ = 0;
  float newRank_ = 0;
  float destRank_ = 0;
  bool settled_ = false;
  bool finished_ = false;
  bool listReady_ = false;
  engine::ListenerHandle tapHandle_;
  bool tapBound_ = false;
};

}  // namespace Korvane
