// The leaderboard: the roll from the saved rank by the drawn gain with the blocks following,
// rows recycled while the list scrolls through more ranks than fit, rivals kept per showing,
// the tap at any moment storing the whole settlement, and the name input's limits.

#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "core/flow/ViewManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "destruction/BlockDestructionConditionManager.h"
#include "destruction/BlockDestructionHost.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/listview/LoopListView.h"
#include "engine/ui/UiParticles.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage_temp_folder.h"
#include "engine/testing/Runner.h"
#include "engine/testing/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "play/GamePlayLogic.h"
#include "play/IngameManager.h"
#include "screens/IngameViewManager.h"
#include "screens/LeaderBoardUserOtherItem.h"
#include "screens/LeaderBoardUserSelfItem.h"
#include "screens/LeaderBoardView.h"

using namespace Korvane;

namespace {

// Builds the leaderboard screen from UI objects in code and runs it against save data in a
// temporary folder. Entering draws a gain in ranks; after a pause of 30 frames the list rolls for
// 240, and a tap writes the new rank, the block total and the name to the save. The tests set the
// saved values and the level before entering, as the showing starts from them. The two sizes fix
// how much is visible at a time: 1200 / 120 = 10 rows.
constexpr float kRowHeight = 120;
constexpr float kViewportHeight = 1200;

class LeaderBoardTest : public ::testing::Test {
 protected:
  LeaderBoardTest() {
    engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
    // The folders are set before the services are created, so that what they load and store stays
    // in the temporary folder.
    engine::Application::SetPersistentDataPath(data.Path().string());
    engine::PlayerPrefs::SetDirectory(data.Path());
    services = engine::GameObject::Create("Services")->AddComponent<KorvaneGameCommercializationManager>();
    ingame = engine::GameObject::Create("IngameManager")->AddComponent<IngameManager>();
    auto* viewRoot = engine::GameObject::Create("ViewManager");
    viewRoot->AddComponent<ViewManager>()->set_enabled(false);  // no start-up loads here
    screens = engine::GameObject::Create("IngameViewManager")->AddComponent<IngameViewManager>();
    ViewManager::Instance()->ingameViewManager = screens;
    auto* giantObject = engine::GameObject::Create("Giant");
    condition = giantObject->AddComponent<BlockDestructionConditionManager>();
    auto* host = giantObject->AddComponent<Quillmoor::Brakka::BlockDestructionHost>();
    auto* play = engine::GameObject::Create("GamePlayLogic")->AddComponent<GamePlayLogic>();
    // The giant's destruction host shares its object with the condition component, whose
    // removed-block count the leaderboard adds to the saved total.
    play->Giant = host;
    MakeScreen();
    runner.Frame();
    // This is the level's yield that each settlement adds, as in 1000 + 120 = 1120. It is set
    // after the first frame, so nothing run in that frame can replace it.
    condition->currentRemoveBlockCount = 120;
  }

  void MakeScreen() {
    engine::Screen::SetResolution(1080, 1920);
    engine::GameObject* canvasObject = engine::CreateUIObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // The reference size equals the screen size, so the scale is 1 and the sizes below are plain
    // pixels.
    scaler->set_referenceResolution({1080, 1920});
    auto make = [](const char* name, engine::Transform* parent, engine::Vector2 at, engine::Vector2 size) {
      engine::GameObject* o = engine::CreateUIObject(name, parent);
      auto* rt = o->GetComponent<engine::RectTransform>();
      rt->set_sizeDelta(size);
      rt->set_anchoredPosition(at);
      return o;
    };
    engine::GameObject* screen = make("LeaderBoard", &canvasObject->transform(), {0, 0}, {1080, 1920});
    // Kept inactive while it is being put together, so that no component wakes before its
    // references are set.
    screen->SetActive(false);
    engine::GameObject* viewport = make("Viewport", &screen->transform(), {0, 0}, {1000, kViewportHeight});
    viewport->AddComponent<engine::RectMask2D>();
    list = viewport->AddComponent<engine::LoopListView>();
    list->viewport = viewport->GetComponent<engine::RectTransform>();
    // This row is the template the list makes its rows from, so it sits beside the viewport and
    // not inside it.
    engine::GameObject* row = make("Row", &screen->transform(), {0, 0}, {1000, kRowHeight});
    auto* other = row->AddComponent<LeaderBoardUserOtherItem>();
    other->textRankNum = make("Rank", &row->transform(), {-400, 0}, {150, 100})->AddComponent<engine::Text>();
    other->textUserName = make("Name", &row->transform(), {0, 0}, {500, 100})->AddComponent<engine::Text>();
    other->imgFlag = make("Flag", &row->transform(), {-250, 0}, {90, 60})->AddComponent<engine::Image>();
    engine::GameObject* selfObject = make("Self", &screen->transform(), {0, 0}, {1000, kRowHeight});
    self = selfObject->AddComponent<LeaderBoardUserSelfItem>();
    self->textRankNum = make("Rank", &selfObject->transform(), {-400, 0}, {150, 100})->AddComponent<engine::Text>();
    self->inputUserName = make("Name", &selfObject->transform(), {0, 0}, {500, 100})->AddComponent<engine::InputField>();
    self->textGiantBlockCount = make("Blocks", &selfObject->transform(), {400, 0}, {150, 100})->AddComponent<engine::Text>();
    engine::GameObject* tapObject = make("Tap", &screen->transform(), {0, 0}, {1080, 1920});
    // A fully transparent image gives the button an area covering the whole screen without hiding
    // the board.
    tapObject->AddComponent<engine::Image>()->set_color({1, 1, 1, 0});
    tap = tapObject->AddComponent<engine::Button>();
    view = screen->AddComponent<LeaderBoardView>();
    view->llvScrollView = list;
    view->llvItemTemplate = row;
    view->itemSelf = self;
    view->btnTap2Continue = tap;
    view->pssFinishLeft = make("FxLeft", &screen->transform(), {-400, 0}, {10, 10})->AddComponent<engine::UiParticles>();
    view->pssFinishRight = make("FxRight", &screen->transform(), {400, 0}, {10, 10})->AddComponent<engine::UiParticles>();
    // The screen is still inactive here, so both are woken by hand, now that their references are
    // in place.
    view->Awake();
    self->Awake();
  }

  GameDataSerializationManager& save() { return *services->GameDataSerializationMgr; }
  std::string SelfRank() const { return self->textRankNum->text(); }
  // The conversion throws on text that doesn't start with a number, so the block label has to
  // carry none of the rank label's "#" prefix.
  int SelfBlocks() const { return std::stoi(self->textGiantBlockCount->text()); }
  // The rival row showing a rank, or null.
  LeaderBoardUserOtherItem* RowOf(int rank) const {
    // A list index is the rank itself: index 1 shows "#1", and indexes of 0 and below are the
    // blank rows above the top.
    engine::GameObject* row = list->GetShownItemByIndex(rank);
    return row ? row->GetComponent<LeaderBoardUserOtherItem>() : nullptr;
  }
  void Enter() { view->DoEnter(); }

  engine::testing::TempFolder data;
  engine::testing::Runner runner;
  engine::testing::ScriptedInput input{runner};
  KorvaneGameCommercializationManager* services = nullptr;
  IngameManager* ingame = nullptr;
  IngameViewManager* screens = nullptr;
  BlockDestructionConditionManager* condition = nullptr;
  engine::LoopListView* list = nullptr;
  LeaderBoardUserSelfItem* self = nullptr;
  engine::Button* tap = nullptr;
  LeaderBoardView* view = nullptr;
};

TEST_F(LeaderBoardTest, ANewPlayerRollsUpByTheGainWhileTheBlocksFollowAndTheTapStoresIt) {
  // Only the blocks are set. The rank of 15000 is what an untouched save gives a new player.
  save().SetNumEarnedGiantBlock(1000);
  Enter();
  const int gain = view->increaseRank;
  EXPECT_GE(gain, 50);
  EXPECT_LE(gain, 100);
  EXPECT_EQ(SelfRank(), "#15000");
  EXPECT_EQ(SelfBlocks(), 1000);
  // The own row is enlarged for the roll and has to be back at 1.0 when the roll is finished.
  EXPECT_NEAR(self->transform().localScale().x, 1.05f, 1e-5f);
  // The row of the saved rank sits at the own row's place.
  ASSERT_NE(RowOf(15000), nullptr);
  EXPECT_EQ(RowOf(15000)->textRankNum->text(), "#15000");

  runner.Frames(30);  // the pause
  std::set<int> ranksSeen;
  int lastBlocks = SelfBlocks();
  for (int i = 0; i < 240; ++i) {
    // Stepping one frame at a time lets the inner loop catch each rank while its row is in view;
    // bigger steps could miss some.
    runner.Frame();
    EXPECT_EQ(SelfRank(), "#15000");  // unchanged while rolling
    EXPECT_GE(SelfBlocks(), lastBlocks);
    lastBlocks = SelfBlocks();
    for (int r = 15000 - gain; r <= 15000; ++r)
      if (RowOf(r)) ranksSeen.insert(r);
  }
  EXPECT_EQ(SelfBlocks(), 1120);
  // More ranks passed than fit, on rows made once and recycled.
  EXPECT_EQ(static_cast<int>(ranksSeen.size()), gain + 1);
  // With ten rows in view the limit is 2 * 10 + 4 = 24, so even the smallest gain, with 51 ranks,
  // can't pass unless rows are reused.
  EXPECT_LT(list->CreatedItemCount(), 2 * static_cast<int>(kViewportHeight / kRowHeight) + 4);
  // The rank label changes and the particles start only in this closing stretch, after the list
  // has stopped.
  runner.Frames(30);
  EXPECT_TRUE(view->isRollFinished());
  EXPECT_TRUE(view->pssFinishLeft->isPlaying());
  EXPECT_TRUE(view->pssFinishRight->isPlaying());
  EXPECT_EQ(SelfRank(), "#" + std::to_string(15000 - gain));
  EXPECT_NEAR(self->transform().localScale().x, 1.0f, 1e-4f);

  tap->onClick.Invoke();
  EXPECT_EQ(save().UserRank(), 15000 - gain);
  EXPECT_EQ(save().NumEarnedGiantBlock(), 1120);
  EXPECT_EQ(screens->CurrentState(), IngameViewStates::Victory);
  // A second tap settles nothing more.
  tap->onClick.Invoke();
  // Settling twice would take the gain off again and leave 15000 - 2 * gain.
  EXPECT_EQ(save().UserRank(), 15000 - gain);
}

TEST_F(LeaderBoardTest, TheGainComesFromTheRankAndTheLevelAndNoGainStillAddsTheBlocks) {
  struct Case {
    // Both bounds are inclusive. At rank 15000, level 4 gains far more than level 0, and at rank 3
    // nothing is left to draw, so the gain is exactly 0.
    int rank, level, low, high;
  } cases[] = {{15000, 0, 50, 100}, {15000, 4, 500, 2000}, {800, 1, 10, 20}, {3, 0, 0, 0}};
  for (const Case& c : cases) {
    // Each case starts from its own rank and from zero blocks, because the tap of the case before
    // has stored a settlement.
    save().SetUserRank(c.rank);
    save().SetNumEarnedGiantBlock(0);
    ingame->CurrentLevel = c.level;
    Enter();
    EXPECT_GE(view->increaseRank, c.low) << c.rank << " " << c.level;
    EXPECT_LE(view->increaseRank, c.high) << c.rank << " " << c.level;
    // Covers the pause, the roll and the closing stretch, so the label shows the final rank; with
    // no gain it still reads "#3".
    runner.Frames(30 + 240 + 30);
    EXPECT_EQ(SelfRank(), "#" + std::to_string(c.rank - view->increaseRank));
    // The rows around the own row are its neighbours in rank.
    ASSERT_NE(RowOf(c.rank - view->increaseRank + 1), nullptr);
    EXPECT_EQ(RowOf(c.rank - view->increaseRank + 1)->textRankNum->text(),
              "#" + std::to_string(c.rank - view->increaseRank + 1));
    tap->onClick.Invoke();
    EXPECT_EQ(save().UserRank(), c.rank - view->increaseRank);
    EXPECT_EQ(save().NumEarnedGiantBlock(), 120) << "the level's blocks are added whatever the gain";
    view->DoExit();
  }
}

TEST_F(LeaderBoardTest, ATapBeforeTheRollOrDuringItStoresTheWholeSettlement) {
  // The taps fall in the frame of entering, inside the 30-frame pause, and 60 frames into the
  // roll.
  for (int frames : {0, 10, 90}) {
    save().SetUserRank(8000);
    save().SetNumEarnedGiantBlock(50);
    Enter();
    const int gain = view->increaseRank;
    // With a gain of 0, a tap that stored no rank at all would still pass the check below.
    EXPECT_GE(gain, 20) << frames;
    runner.Frames(frames);
    tap->onClick.Invoke();
    EXPECT_EQ(save().UserRank(), 8000 - gain) << frames;
    // The full 50 + 120 is stored even when the label has counted only part of the way.
    EXPECT_EQ(save().NumEarnedGiantBlock(), 170) << frames;
    view->DoExit();
    runner.Frame();
  }
}

TEST_F(LeaderBoardTest, TheTopOfTheBoardStopsAtRankOneWithBlankRowsAbove) {
  save().SetUserRank(60);
  ingame->CurrentLevel = 4;  // a boss level gains more
  Enter();
  view->increaseRank = 500;  // as if the table drew more than the ranks left
  // The plain sum would be 60 - 500 = -440, so the rank has to be held at 1 on screen and in the
  // save.
  runner.Frames(30 + 240 + 30);
  EXPECT_EQ(SelfRank(), "#1");
  // Which blank rows are in view depends on the layout, so an index that isn't shown is skipped.
  for (int index = -3; index <= 0; ++index)
    if (LeaderBoardUserOtherItem* row = RowOf(index)) {
      EXPECT_EQ(row->textRankNum->text(), "") << index;
      EXPECT_EQ(row->textUserName->text(), "") << index;
    }
  ASSERT_NE(RowOf(1), nullptr);
  EXPECT_EQ(RowOf(1)->textRankNum->text(), "#1");
  tap->onClick.Invoke();
  EXPECT_EQ(save().UserRank(), 1);
}

TEST_F(LeaderBoardTest, ARivalKeepsItsNameWithinAShowingAndTheNextShowingDrawsAgain) {
  save().SetUserRank(3000);
  Enter();
  ASSERT_NE(RowOf(3001), nullptr);
  const std::string name = RowOf(3001)->textUserName->text();
  EXPECT_FALSE(name.empty());
  // Scroll far away and back: the row is made again from the cache.
  list->MovePanelToItemIndex(100, 0);
  runner.Frame();
  EXPECT_EQ(RowOf(3001), nullptr);
  // The offset of 300 is two and a half rows. Rank 3001 has to be in view again for its name to be
  // compared.
  list->MovePanelToItemIndex(3000, 300);
  runner.Frame();
  ASSERT_NE(RowOf(3001), nullptr);
  EXPECT_EQ(RowOf(3001)->textUserName->text(), name);
  view->DoExit();
  // Each showing draws its own rivals; over a handful of rows some name changes.
  std::vector<std::string> before;
  // The list still holds the rows of the showing just left, so their names can be read after
  // DoExit. There was no tap, so the saved rank is still 3000 and the next showing covers the same
  // ranks.
  for (int r = 2995; r <= 3005; ++r)
    if (auto* row = RowOf(r)) before.push_back(row->textUserName->text());
  Enter();
  std::vector<std::string> after;
  for (int r = 2995; r <= 3005; ++r)
    if (auto* row = RowOf(r)) after.push_back(row->textUserName->text());
  // The lists are compared as a whole, so one changed name is enough; a single rival might draw
  // the same name twice.
  EXPECT_NE(before, after);
}

TEST_F(LeaderBoardTest, TheTypedNameIsStoredCleanedAndMayBeEmpty) {
  // The cases cover an empty name, a plain one, a cut after 16 characters ("P" is the sixteenth
  // letter), control characters, and bytes that are not valid UTF-8. The last shows that
  // characters are counted and not bytes: 7 + 7 + 2 = 16.
  struct Case {
    std::string typed;
    std::string stored;
  } cases[] = {
      {"", ""},
      {"Racer", "Racer"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
      {"a\nb\tc\x7f" "d", "abcd"},
      {"\xff\xfeok", "ok"},
      {"巨人破坏者一号巨人破坏者二号巨人破坏者三号", "巨人破坏者一号巨人破坏者二号巨人"},
  };
  for (const Case& c : cases) {
    // Starting from a name that no case expects proves that the tap wrote something, even when the
    // result is empty.
    save().SetUserName("You");
    Enter();
    // The text goes in without a change event, so the cleaning can't rely on one and has to be
    // done by the time the tap stores the name.
    self->inputUserName->SetTextWithoutNotify(c.typed);
    tap->onClick.Invoke();
    EXPECT_EQ(save().UserName(), c.stored) << c.typed;
    view->DoExit();
  }
  EXPECT_EQ(self->inputUserName->characterLimit, LeaderBoardUserSelfItem::kNameMaxLength);
}

}  // namespace
