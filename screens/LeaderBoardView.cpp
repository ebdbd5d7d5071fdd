/*
 * Settles a won level and plays it out as a rolling ranking. DoEnter runs Init, which works out
 * the rank and block gains up front, and then starts RankProcess, which only animates them. While
 * the list scrolls, it asks OnGetItemByIndex for rows, and rivals already drawn come from a cache
 * that lasts for one showing. BtnClickTap2Continue stores the gains and changes the screen state,
 * and the state machine's exit handler leads back to DoExit and Uninit. The tap therefore doesn't
 * depend on how far the animation got.
 */
#include "screens/LeaderBoardView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/flow/ViewManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "destruction/BlockDestructionConditionManager.h"
#include "destruction/BlockDestructionHost.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/WallClock.h"
#include "engine/listview/LoopListView.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticles.h"
#include "play/GamePlayLogic.h"
#include "play/IngameManager.h"
#include "screens/IngameViewManager.h"
#include "screens/LeaderBoardUserOtherItem.h"
#include "screens/LeaderBoardUserSelfItem.h"

namespace Korvane {

ENGINE_COMPONENT(LeaderBoardView);

namespace {

// A non-null result means that both the save data and the config manager exist, so callers use
// those two unchecked. GameSoundMgr isn't covered and needs its own check.
KorvaneGameCommercializationManager* Services() {
  KorvaneGameCommercializationManager* root = KorvaneGameCommercializationManager::Instance();
  if (!root || !root->GameDataSerializationMgr || !root->GameConfigMgr) return nullptr;
  return root;
}

std::string RankText(std::int64_t rank) { return "#" + std::to_string(rank); }

// The sum is taken in 64 bits and then clamped, so a full counter stays full instead of wrapping
// to a negative value: 2147483647 + 5 gives 2147483647.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = std::int64_t{a} + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Blocks removed from the giant in this level. Without a running level, a giant or its condition
// manager the gain is 0, and a negative count is treated as 0 too.
std::int32_t LevelBlocks() {
  GamePlayLogic* play = GamePlayLogic::Instance();
  if (!play || !play->Giant) return 0;
  BlockDestructionConditionManager* condition = play->Giant->ConditionMgr();
  return condition ? std::max(0, condition->currentRemoveBlockCount) : 0;
}

// Starts fast and settles slowly: at half the time, 1 - 0.5^4 = 0.9375 of the way is already done.
float OutQuart(float t) {
  const float u = 1.0f - t;
  return 1.0f - u * u * u * u;
}

}  // namespace

void LeaderBoardView::Serialize(engine::Fields& f) {
  f("llvScrollView", llvScrollView);
  f("llvItemTemplate", llvItemTemplate);
  f("itemSelf", itemSelf);
  f("btnTap2Continue", btnTap2Continue);
  f("pssFinishLeft", pssFinishLeft);
  f("pssFinishRight", pssFinishRight);
}

void LeaderBoardView::Awake() {
  if (engine::GameObject* row = llvItemTemplate.get()) {
    // The height is read from the template once and is the row spacing that SelfPos and the roll
    // calculate with. The template itself is then hidden, as it serves just as the pattern for the
    // list's rows.
    if (auto* rt = row->GetComponent<engine::RectTransform>()) itemTempateHeight = rt->sizeDelta().y;
    row->SetActive(false);
  }
}

void LeaderBoardView::DoEnter() {
  gameObject().SetActive(true);
  Init();
  if (engine::Button* tap = btnTap2Continue.get()) tap->gameObject().SetActive(true);
  // Must follow Init, which clears the routine handle and sets the rank and gains that RankProcess
  // reads.
  crRankProcess = StartRoutine(RankProcess());
}

void LeaderBoardView::DoExit() {
  if (engine::Button* tap = btnTap2Continue.get()) tap->gameObject().SetActive(false);
  Uninit();
  gameObject().SetActive(false);
}

void LeaderBoardView::Init() {
  KorvaneGameCommercializationManager* services = Services();
  // The rank tables draw from their own generator, so reseeding it leaves every other
  // random draw of the game alone.
  const long long localTicks = engine::Calendar::kTicksAtUnixEpoch + engine::Calendar::UnixTicks() +
                               engine::Calendar::UtcOffsetSeconds(engine::Calendar::UnixSeconds()) *
                                   engine::Calendar::kTicksPerSecond;
  if (services) services->GameConfigMgr->RanksConfig.Seed(static_cast<std::uint32_t>(localTicks & 0xffffffffLL));

  if (engine::Button* tap = btnTap2Continue.get()) {
    tap->set_interactable(true);
    // The flag keeps a second Init without an Uninit between from adding the listener twice.
    if (!tapBound_) {
      tapHandle_ = tap->onClick.AddListener([this] { BtnClickTap2Continue(); });
      tapBound_ = true;
    }
  }
  crRankProcess = {};
  tweenRankBG = {};
  tweenRankSelfItem = {};
  // The three lists are parallel and are cleared together; emptying them gives each showing a new
  // set of rivals.
  idRefresh.clear();
  spriteRefresh.clear();
  nameRefresh.clear();
  settled_ = false;
  finished_ = false;

  // The settlement is drawn at entry, so a tap at any moment stores all of it.
  currentRank_ = services ? services->GameDataSerializationMgr->UserRank() : GameConfigManager::DefaultUserRank;
  currentGiantBlock_ = services ? services->GameDataSerializationMgr->NumEarnedGiantBlock() : 0;
  IngameManager* ingame = IngameManager::Instance();
  // A negative gain is raised to 0, so a won level can't push the player down the ranking. Without
  // an IngameManager the gain is asked for level 0.
  increaseRank = services ? std::max(0, services->GetRankIncreaseCount(currentRank_, ingame ? ingame->CurrentLevel : 0)) : 0;
  increaseGiantBlockCount = LevelBlocks();

  // listReady_ isn't reset by Uninit, so the list is set up once and keeps its callback over later
  // showings. The callback goes through a Ref and hands back no row when the view is gone.
  if (engine::LoopListView* list = llvScrollView.get(); list && !listReady_) {
    listReady_ = true;
    engine::Ref<LeaderBoardView> self(this);
    list->InitListView(engine::LoopListView::kEndless, [self](engine::LoopListView& l, int index) -> engine::GameObject* {
      LeaderBoardView* view = self.get();
      return view ? view->OnGetItemByIndex(l, index) : nullptr;
    });
  }
}

void LeaderBoardView::Uninit() {
  if (KorvaneGameCommercializationManager* services = Services())
    if (GameSoundManager* sound = services->GameSoundMgr.get()) sound->StopSound();
  if (tapBound_)
    if (engine::Button* tap = btnTap2Continue.get()) tap->onClick.RemoveListener(tapHandle_);
  tapBound_ = false;
  // A tap can come in mid-roll, so the routine and both tweens are stopped here; otherwise they
  // would go on moving the list and playing sounds after the screen has closed.
  crRankProcess.Stop();
  crRankProcess = {};
  tweenRankBG.Kill();
  tweenRankSelfItem.Kill();
  idRefresh.clear();
  spriteRefresh.clear();
  nameRefresh.clear();
}

// One row height plus half the viewport: with rows of 100 and a viewport of 800 the offset is 500.
// Without a list it is just the row height.
float LeaderBoardView::SelfPos() const {
  engine::LoopListView* list = llvScrollView.get();
  return itemTempateHeight + 0.5f * (list ? list->ViewportHeight() : 0.0f);
}

void LeaderBoardView::ShowBlocks(std::int32_t count) {
  if (LeaderBoardUserSelfItem* self = itemSelf.get())
    if (engine::Text* blocks = self->textGiantBlockCount.get()) blocks->set_text(std::to_string(count));
}

// Runs in three timed steps: 0.5 s of standing still, 4 s of rolling and 0.25 s of shrinking the
// own row back to normal size, 4.75 s in all. The waits and tweens use real time, so a changed
// game time scale doesn't stretch them. It writes nothing to the save data.
engine::Routine LeaderBoardView::RankProcess() {
  const float selfPos = SelfPos();
  LeaderBoardUserSelfItem* self = itemSelf.get();
  if (self) {
    if (engine::Text* rank = self->textRankNum.get()) rank->set_text(RankText(currentRank_));
    KorvaneGameCommercializationManager* services = Services();
    if (engine::InputField* name = self->inputUserName.get(); name && services)
      name->SetTextWithoutNotify(services->GameDataSerializationMgr->UserName());
    self->transform().set_localScale(selfItemMoveScale);
  }
  ShowBlocks(currentGiantBlock_);
  engine::LoopListView* list = llvScrollView.get();
  if (list) list->MovePanelToItemIndex(currentRank_, selfPos);
  co_await waitRankAnimPrepare;

  if (KorvaneGameCommercializationManager* services = Services())
    if (GameSoundManager* sound = services->GameSoundMgr.get()) sound->PlayOneSound(sound->LeaderBoardRollAudio);
  newRank_ = static_cast<float>(currentRank_);
  // Never above rank 1: there are no rows to roll to there.
  destRank_ = static_cast<float>(std::max(1, currentRank_ - increaseRank));
  const float startRank = newRank_;
  const float endRank = destRank_;
  const float rowHeight = itemTempateHeight;
  const std::int32_t startBlocks = currentGiantBlock_;
  const std::int32_t gainBlocks = increaseGiantBlockCount;
  engine::Ref<LeaderBoardView> view(this);
  // The callback outlives this statement, so it captures plain values and a Ref to the view, and
  // gives up when the view no longer exists.
  tweenRankBG = engine::tween::Float(startRank, endRank, rankAnimTime, [view, selfPos, rowHeight, startRank, endRank,
                                                                        startBlocks, gainBlocks](float value) {
                  LeaderBoardView* v = view.get();
                  if (!v) return;
                  v->newRank_ = value;
                  // The rolling rank is split into a whole row and a fraction, which makes the
                  // scroll smooth between rows. At 41.25 with rows of 100, row 41 is placed 25
                  // beyond selfPos.
                  const int idx = static_cast<int>(std::floor(value));
                  if (engine::LoopListView* l = v->llvScrollView.get())
                    l->MovePanelToItemIndex(idx, selfPos + (value - static_cast<float>(idx)) * rowHeight);
                  // t is the share of the ranks already passed, and the block count follows it.
                  // From 50 to 40, a value of 45 gives t = 0.5, so a gain of 30 shows 15 more
                  // blocks. Equal ranks are caught first, as they would divide by 0.
                  const float t = endRank == startRank ? 0.0f : std::clamp((value - startRank) / (endRank - startRank), 0.0f, 1.0f);
                  v->ShowBlocks(SaturatingAdd(startBlocks, static_cast<std::int32_t>(std::floor(t * static_cast<float>(gainBlocks)))));
                })
                    .SetEase(engine::EaseFunction(OutQuart))
                    .SetRealTime();
  co_await waitRankAnimPlay;

  if (self) tweenRankSelfItem = engine::tween::Scale(self->transform(), engine::Vector3::one(), selfItemAnimTime).SetRealTime();
  co_await waitSelfAnimPlay;

  if (KorvaneGameCommercializationManager* services = Services())
    if (GameSoundManager* sound = services->GameSoundMgr.get()) sound->PlayOneSound(sound->LeaderBoardFinishAudio);
  if (engine::UiParticles* left = pssFinishLeft.get()) left->Play();
  if (engine::UiParticles* right = pssFinishRight.get()) right->Play();
  // The own row keeps its old rank during the roll and switches to the new one here.
  if (self)
    if (engine::Text* rank = self->textRankNum.get()) rank->set_text(RankText(static_cast<std::int64_t>(endRank)));
  finished_ = true;
}

// The list index is used directly as the rank shown. A null return means no row could be made,
// while a row lacking the item component is returned unfilled.
engine::GameObject* LeaderBoardView::OnGetItemByIndex(engine::LoopListView& listView, int index) {
  engine::GameObject* templ = llvItemTemplate.get();
  if (!templ) return nullptr;
  engine::GameObject* row = listView.NewListViewItem(*templ);
  if (!row) return nullptr;
  LeaderBoardUserOtherItem* item = row->GetComponent<LeaderBoardUserOtherItem>();
  if (!item) return row;
  engine::Text* rank = item->textRankNum.get();
  engine::Text* name = item->textUserName.get();
  engine::Image* flag = item->imgFlag.get();
  // Above the first rank the list runs on with blank rows.
  if (index < 1) {
    if (rank) rank->set_text("");
    if (name) name->set_text("");
    // Rows can be reused by the list, so the flag is switched off here and on again for real ranks
    // below.
    if (flag) flag->set_enabled(false);
    return row;
  }
  if (rank) rank->set_text(RankText(index));
  if (flag) flag->set_enabled(true);
  // A rank that scrolls out and back in must show the same rival, so its first draw is looked up
  // before a new one is made.
  const auto cached = std::find(idRefresh.begin(), idRefresh.end(), index);
  if (cached != idRefresh.end()) {
    const size_t at = static_cast<size_t>(cached - idRefresh.begin());
    if (name) name->set_text(nameRefresh[at]);
    if (flag) flag->sprite = spriteRefresh[at];
    return row;
  }
  std::vector<std::string> names;
  std::vector<engine::Sprite> flags;
  if (KorvaneGameCommercializationManager* services = Services()) services->GetRankRandomOtherUserData(1, names, flags);
  const std::string rival = names.empty() ? std::string() : names[0];
  const engine::Sprite image = flags.empty() ? engine::Sprite{} : flags[0];
  if (name) name->set_text(rival);
  if (flag) flag->sprite = image;
  // The position in idRefresh is also the position in the other two lists, so all three have to
  // grow together.
  idRefresh.push_back(index);
  spriteRefresh.push_back(image);
  nameRefresh.push_back(rival);
  return row;
}

void LeaderBoardView::BtnClickTap2Continue() {
  // The first tap settles the level; without this guard a repeated one would add the gains again.
  if (settled_) return;
  settled_ = true;
  if (engine::Button* tap = btnTap2Continue.get()) tap->set_interactable(false);
  KorvaneGameCommercializationManager* services = Services();
  if (!services) {
    engine::Log::Error("LeaderBoardView: no game services to store the rank in");
  } else {
    GameDataSerializationManager& save = *services->GameDataSerializationMgr;
    // Uses the gain fixed in Init and the same floor of rank 1 as the roll, so the stored rank
    // matches the one the animation ends on, provided the saved rank hasn't changed meanwhile.
    save.SetUserRank(std::max(1, save.UserRank() - increaseRank));
    save.SetNumEarnedGiantBlock(SaturatingAdd(save.NumEarnedGiantBlock(), increaseGiantBlockCount));
    if (LeaderBoardUserSelfItem* self = itemSelf.get())
      if (engine::InputField* input = self->inputUserName.get()) {
        const std::string typed = LeaderBoardUserSelfItem::CleanName(input->text());
        if (typed != save.UserName()) save.SetUserName(typed);
      }
    // One save after the rank, blocks and name are all set, and before the state change below
    // closes this screen.
    save.SaveLifetimeData();
  }
  // Asked after the settlement has been stored. Without services the answer is false, so the game
  // still moves on, to the Victory screen.
  const bool reward = services && services->IsRewardObjectUnlockProgressCompleted();
  ViewManager* views = ViewManager::Instance();
  if (IngameViewManager* screens = views ? views->IngameViewManager() : nullptr)
    screens->ChangeState(reward ? IngameViewStates::RewardGet : IngameViewStates::Victory);
  else
    engine::Log::Error("LeaderBoardView: no screen manager to move on with");
}

}  // namespace Korvane
