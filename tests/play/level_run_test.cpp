// One level run through the flow on the manual clock with the real scene services: cars spawned
// parked and handed over, the giant's winning part winning, the last car losing, star scores,
// the screens that follow and the next level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "android/AndroidDevice.h"
#include "core/flow/GameLogicCommunicationManager.h"
#include "core/flow/GameManager.h"
#include "core/flow/UICommunicationManager.h"
#include "core/flow/ViewManager.h"
#include "data/GameConfigManager.h"
#include "data/GameDataSerializationManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "destruction/WinningPartGiants.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/testing/LogCapture.h"
#include "play/CrushGameManager.h"
#include "play/IngameManager.h"
#include "play/PlayerLogic.h"
#include "screens/IngameViewManager.h"
#include "tests/destruction/BehaviourGiant.h"
#include "tests/engine/scene_support.h"
#include "tests/engine/storage_temp_folder.h"

using namespace giant_test;
using Korvane::GameState;
using Korvane::IngameViewStates;

namespace {

// Plays whole level runs on a small giant with hand-driven frames and compares what happened, in
// order, with a journal of strings. RunLevel builds the resources, managers and level, and its
// listeners write down car activations, level results and the launch camera's switching, while
// Watch adds screen changes. A test normally sets the saved values, calls Loaded, starts play
// through the flow manager, steps time with Run and reads the journal with Take, which also
// empties it. Saved values that loading depends on must therefore be set before Loaded.
std::string ScreenName(IngameViewStates s) {
  // Indexed by the enum's numeric value, so the order here must follow IngameViewStates exactly.
  static const char* names[] = {"HideAll", "Assemble", "Main",    "Playing",  "Victory",
                                "FirstFailed", "SecondFailed", "Garage", "RewardGet", "LeaderBoard"};
  return names[static_cast<int>(s)];
}

// Writes its object's switching on and off into a journal as it happens.
class Witness : public engine::Component {
 public:
  // Null until the fixture assigns it, which happens after AddComponent; the callbacks test it so
  // that switching on or off before then, or after the fixture lets go, writes nothing.
  std::vector<std::string>* journal = nullptr;
  std::string name;
  void OnEnable() override {
    if (journal) journal->push_back(name + " on");
  }
  void OnDisable() override {
    if (journal) journal->push_back(name + " off");
  }
};

// The level services of a small level (a giant whose head wins), three preset cars and a
// helper tank, under the flow's managers and the services root.
struct RunLevel : BehaviourGiant {
  scenetest::TempResources res;
  engine::testing::TempFolder data;
  Korvane::GameLogicCommunicationManager* bridge = nullptr;
  Korvane::UICommunicationManager* ui = nullptr;
  Korvane::KorvaneGameCommercializationManager* services = nullptr;
  Korvane::IngameManager* ingame = nullptr;
  Korvane::IngameViewManager* screens = nullptr;
  // Object() comes from the base class, which is fully constructed before these initialisers run.
  GameObject* launchCamera = Object("LaunchCamera");
  GameObject* prepareCamera = Object("PrepareCamera");
  std::vector<std::string> journal;
  // Kept in the order of registration, because the destructor removes them by index.
  std::vector<int> handles;
  Witness* witness = nullptr;

  RunLevel() {
    // Both paths point into temporary folders before any manager is created, so loading and saving
    // stay within this test.
    engine::Application::SetResourcesPath(res.root().string());
    engine::Application::SetPersistentDataPath(data.Path().string());
    res.Write("Scenes/build.json", R"({"scenes": ["Garage"]})");
    res.Write("Scenes/Garage.json", R"({"objects": []})");
    // Rows 10 and 11 supply the Van and Truck prefabs that the vehicle unlock test expects to find
    // in the first car's place.
    res.Write("Korvane/Config/ConfigVehicles.csv",
              "ID,PrefabPath,IconPath,IconBGPath,Name\n10,Prefabs/Van,x,x,Van\n11,Prefabs/Truck,x,x,Truck\n");
    res.Write("Prefabs/Heli.json",
              R"({"objects": [{"id": 1, "name": "Heli", "components": [{"id": 2, "type": "Helicopter"}]}]})");
    // The four prefabs differ only in their object's name, which is how a test tells which one was
    // spawned.
    for (const char* car : {"Car", "Tank", "Van", "Truck"})
      res.Write(std::string("Prefabs/") + car + ".json",
                std::string(R"({"objects": [{"id": 1, "name": ")") + car +
                    R"(", "components": [{"id": 2, "type": "PlayerLogic"}]}]})");

    GameObject* managers = GameObject::Create("Managers");
    bridge = managers->AddComponent<Korvane::GameLogicCommunicationManager>();
    ui = managers->AddComponent<Korvane::UICommunicationManager>();
    services = GameObject::Create("Root")->AddComponent<Korvane::KorvaneGameCommercializationManager>();
    ingame = GameObject::Create("Ingame")->AddComponent<Korvane::IngameManager>();
    GameObject* views = GameObject::Create("Views");
    screens = views->AddComponent<Korvane::IngameViewManager>();
    views->AddComponent<Korvane::ViewManager>()->ingameViewManager = screens;

    Add<Kong>()->Head = head;
    play->LaunchCamera = launchCamera;
    play->PrepareCamera = prepareCamera;
    for (int i = 0; i < 3; ++i) {
      // The spawn points lie at z = 0, -10 and -20, one for each of the three templates.
      play->SpawnTransform.emplace_back(&Object("Spawn" + std::to_string(i), {0, 0, -10.0f * i})->transform());
      play->CarControllerTemplateList.push_back({"Prefabs/Car"});
    }
    play->TankSpawnTransform = &Object("TankSpawn", {5, 0, 0})->transform();
    play->TankControllerTemplate = {"Prefabs/Tank"};
    Start();
    // The services root starts, the view root loads the garage and asks for the level.
    runner.Frames(10);
    EXPECT_TRUE(services->IsInitFinished());
    // Off by default so that losing the last car is a plain loss; the star score test switches it
    // back on before loading.
    Config().SetEnableStandardWeakness(false);

    witness = launchCamera->AddComponent<Witness>();
    witness->name = "launch camera";
    witness->journal = &journal;
    // The callbacks capture this fixture but are registered on static events, so they have to be
    // removed before it is destroyed.
    handles.push_back(Korvane::GamePlayLogic::OnActivePlayer.Add(
        [this](int i) { journal.push_back("active " + std::to_string(i)); }));
    handles.push_back(Korvane::GameManager::levelCompleted.Add([this] { journal.push_back("levelCompleted"); }));
    handles.push_back(Korvane::GameManager::levelFailed.Add([this] { journal.push_back("levelFailed"); }));
  }
  ~RunLevel() {
    witness->journal = nullptr;  // the journal goes before the scene does
    // The events outlive the fixture; a callback left behind would write into the journal of a
    // destroyed object in a later test.
    Korvane::GamePlayLogic::OnActivePlayer.Remove(handles[0]);
    Korvane::GameManager::levelCompleted.Remove(handles[1]);
    Korvane::GameManager::levelFailed.Remove(handles[2]);
  }

  Korvane::GameConfigManager& Config() { return *services->GameConfigMgr; }
  Korvane::LifetimeData& Save() { return services->GameDataSerializationMgr->LifetimeDataCollector; }
  // An index outside the list throws, while a car whose object has been destroyed comes back as
  // null.
  PlayerLogic* Car(int i) { return play->PlayerLogicList.at(static_cast<std::size_t>(i)).get(); }

  // The level has loaded: the play logic sets up, the flow opens the home screen.
  void Loaded() {
    // The load request names the saved level and clears the per-level values.
    ingame->CurrentLevel = Save().SavedLevelIndex;
    // Clears per-level values, so a test that needs one of them, such as an unlocked item, must
    // set it after Loaded.
    services->GameDataSerializationMgr->InitLevelData();
    Korvane::GameManager::loadFinished.Invoke(Korvane::GameManager::Load::Chapter,
                                              Korvane::GameManager::CharacterType{});
    ingame->Prepare2PlayCrush();
    // Notes the home screen after the events of the load, which is why "launch camera off" stands
    // before "screen Main".
    Watch();
  }

  // Steps `seconds` of real time at 60 frames a second, writing down screen, state and
  // in the journal (the screens are seen at the end of each frame).
  void Run(double seconds) {
    // Rounded and not truncated, since a product such as 1.95 * 60 may come out just below 117 and
    // lose a frame.
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      runner.Frame(1.0 / 60.0);
      // Looking after the frame puts a screen behind the events of the same frame, as in
      // "levelCompleted", "screen RewardGet". A screen that opens and closes within one frame is
      // not noted.
      Watch();
    }
  }
  void Watch() {
    if (screens->CurrentState() != lastScreen_) {
      lastScreen_ = screens->CurrentState();
      journal.push_back("screen " + ScreenName(lastScreen_));
    }
  }
  std::vector<std::string> Take() {
    // Catches a screen opened by a direct call since the last frame, so tests need not step time
    // before reading.
    Watch();
    return std::exchange(journal, {});
  }

 private:
  // Starts at HideAll, so the first real screen counts as a change.
  IngameViewStates lastScreen_ = IngameViewStates::HideAll;
};

}  // namespace

TEST(LevelRun, AWinByTheHeadsFallSettlesAfterOneAndThreeSecondsAndMovesToTheNextLevel) {
  RunLevel level;
  level.Save().SavedLevelIndex = 1;
  level.Loaded();
  EXPECT_EQ(level.play->PlayerLogicList.size(), 3u);
  EXPECT_EQ(level.play->GetRemainPlayerCount(), 3);
  EXPECT_EQ(level.ingame->IngameState(), GameState::PrepareToPlayCrush);
  EXPECT_EQ(level.Take(), (std::vector<std::string>{"launch camera off", "screen Main"}));

  level.ingame->PlayingGame();
  EXPECT_EQ(level.ingame->IngameState(), GameState::PlayingCrush_Normal);
  EXPECT_EQ(level.Take(), (std::vector<std::string>{"active 0", "screen Playing"}));
  EXPECT_FALSE(level.prepareCamera->activeSelf());
  EXPECT_EQ(level.play->CurPlayerLogic(), level.Car(0));

  level.Run(2);
  // Three reports of one win arrive without a frame between them; the journal below must still
  // show a single settlement.
  BehaviourGiant::Fall(level.head);
  BehaviourGiant::Fall(level.head);  // a second report of the same fall
  level.play->GameWin();             // and a whole-giant break on top
  EXPECT_TRUE(level.play->gameWin);
  // 57 frames, just short of the 60 that make 1 s; the 6 that follow cross the mark. The other
  // waits in these tests are bracketed in the same way.
  level.Run(0.95);
  EXPECT_TRUE(level.Take().empty()) << "nothing before 1 s";
  level.Run(0.1);
  EXPECT_EQ(level.Take(), std::vector<std::string>{"launch camera on"});
  // 57 + 6 + 171 = 234 frames since the win, or 3.9 s; the next 6 complete the 1 s + 3 s.
  level.Run(2.85);
  EXPECT_TRUE(level.Take().empty()) << "nothing before 1 s + 3 s";
  level.Run(0.1);
  EXPECT_EQ(level.Take(), (std::vector<std::string>{"levelCompleted", "screen RewardGet"}))
      << "one settlement for the doubled win; this level completes a vehicle's unlock";
  EXPECT_EQ(level.ingame->IngameState(), GameState::Completed);
  EXPECT_EQ(level.Save().SavedLevelIndex, 2);
  // The attempt count is 1 for the new level, whereas a loss raises it.
  EXPECT_EQ(level.Save().SavedLevelAttemptCount, 1);

  // Long enough for a second settlement from the repeated reports to show up, if one had been
  // queued.
  level.Run(5);
  EXPECT_TRUE(level.Take().empty()) << "the win is taken once";

  engine::testing::LogCapture log;
  level.ingame->Settle2PrepareGame();
  EXPECT_EQ(level.ingame->IngameState(), GameState::Loading_SubScene);
  EXPECT_EQ(level.ingame->CurrentLevel, 1) << "the next level is asked for; the load brings it in";
}

TEST(LevelRun, EachLostCarHandsOverUpToTheTankAndTheLastLossFailsAfterThreeSeconds) {
  RunLevel level;
  level.Save().SavedLevelIndex = 0;
  level.Save().SavedLevelAttemptCount = 1;
  level.Loaded();
  level.play->SpawnTank(false);  // the home screen's tank offer
  // The tank is appended after the three cars, so it is index 3 and the last to be activated.
  EXPECT_EQ(level.play->PlayerLogicList.size(), 4u);
  EXPECT_EQ(level.play->GetRemainPlayerCount(), 4);
  level.ingame->PlayingGame();
  level.Take();

  // A parked car caught by a hazard hands nothing over.
  level.play->OnPlayerDied(level.Car(2));
  // Only the report was sent; the car's died flag is still false, so it takes its turn as "active
  // 2" below.
  EXPECT_EQ(level.play->curPlayerIndex, 0);
  // A lost car tells the play logic 2 s later, and its object goes 2 s after that.
  for (int i = 0; i < 3; ++i) {
    level.Car(i)->PlayerDied(false);
    // 117 frames, then 6 more, straddle the 2 s between a car's loss and the hand-over to the
    // next.
    level.Run(1.95);
    EXPECT_EQ(level.play->curPlayerIndex, i);
    level.Run(0.1);
    EXPECT_EQ(level.play->curPlayerIndex, i + 1);
  }
  EXPECT_EQ(level.Take(), (std::vector<std::string>{"active 1", "active 2", "active 3"}));
  level.Run(2);
  EXPECT_EQ(level.Car(0), nullptr) << "a lost car's object is gone; the list holds an empty handle";
  // The tank is being driven, so the count covers cars still waiting and leaves out the active
  // one.
  EXPECT_EQ(level.play->GetRemainPlayerCount(), 0);

  // Setting the flag and reporting directly skips the 2 s of PlayerDied, so the 3 s wait for the
  // loss starts here.
  level.Car(3)->died = true;
  level.play->OnPlayerDied(level.Car(3));
  level.Run(2.95);
  EXPECT_TRUE(level.Take().empty()) << "3 s of waiting";
  level.Run(0.1);
  EXPECT_TRUE(level.play->gameOver);
  // On a loss the result comes before the camera; on a win by collapse the camera comes on 3 s
  // before the result.
  EXPECT_EQ(level.Take(), (std::vector<std::string>{"levelFailed", "launch camera on", "screen FirstFailed"}));
  EXPECT_EQ(level.ingame->IngameState(), GameState::GameOver);
  EXPECT_EQ(level.Save().SavedLevelAttemptCount, 2);

  // After the loss the giant's fall wins nothing.
  BehaviourGiant::Fall(level.head);
  // Longer than the 4 s a win would need, so a win that was merely delayed would be seen.
  level.Run(5);
  EXPECT_FALSE(level.play->gameWin);
  EXPECT_TRUE(level.Take().empty());

  level.ingame->Settle2PrepareGame();
  EXPECT_EQ(level.ingame->CurrentLevel, 0) << "the same level again";
}

TEST(LevelRun, ACollapseInsideTheLossWaitWinsInstead) {
  RunLevel level;
  level.Loaded();
  level.ingame->PlayingGame();
  // The first two losses pass the turn on and the third starts the 3 s wait; the Take after the
  // loop drops those hand-over entries.
  for (int i = 0; i < 3; ++i) {
    level.Car(i)->died = true;
    level.play->OnPlayerDied(level.Car(i));
  }
  level.Take();
  // Half of the 3 s loss wait has passed when the head falls.
  level.Run(1.5);
  BehaviourGiant::Fall(level.head);
  // Covers the 1 s + 3 s of the win and also runs past the moment at which the loss would have
  // been declared.
  level.Run(4.1);
  EXPECT_FALSE(level.play->gameOver);
  EXPECT_EQ(level.Take(), (std::vector<std::string>{"launch camera on", "levelCompleted", "screen Victory"}));
}

TEST(LevelRun, AStarScoredEndIsLostBelowTheFirstGraduationAndWonAtIt) {
  // With a target of 100 blocks, 49 falls one short of the first graduation and 50 just reaches
  // it. Each case gets a fresh level.
  for (int removed : {49, 50}) {
    SCOPED_TRACE(removed);
    RunLevel level;
    level.Config().SetEnableStandardWeakness(true);
    level.Loaded();
    level.ingame->PlayingGame();
    level.rule->targetBlockCountWeakness = 100;
    level.rule->currentRemoveBlockCountWeakness = removed;
    for (int i = 0; i < 3; ++i) {
      level.Car(i)->died = true;
      level.play->OnPlayerDied(level.Car(i));
    }
    level.Take();
    level.Run(2.95);
    EXPECT_TRUE(level.Take().empty());
    // Both outcomes are decided at the same moment, when the 3 s wait after the last car is over.
    level.Run(0.1);
    if (removed < 50)
      EXPECT_EQ(level.Take(), (std::vector<std::string>{"levelFailed", "launch camera on", "screen FirstFailed"}));
    else
      EXPECT_EQ(level.Take(), (std::vector<std::string>{"launch camera on", "levelCompleted", "screen Victory"}))
          << "won at once, without the 1 s + 3 s";
  }
}

TEST(LevelRun, ReviveAfterALossActivatesTheLastCarAndKeepsTheLevelTimer) {
  RunLevel level;
  level.Loaded();
  // A second on the home screen, which must not count: the timer reads 0 when play begins.
  level.Run(1);
  level.ingame->PlayingGame();
  EXPECT_FLOAT_EQ(level.ingame->TimeElapsedCurrentLevel, 0.0f);
  // At half speed 2 s of real time should add 1 s to the level timer.
  engine::Time::set_timeScale(0.5f);
  level.Run(2);
  EXPECT_NEAR(level.ingame->TimeElapsedCurrentLevel, 1.0f, 0.02f) << "scaled time";
  // The scale is global, so it goes back to 1 before the loss wait is timed.
  engine::Time::set_timeScale(1.0f);
  for (int i = 0; i < 3; ++i) {
    level.Car(i)->died = true;
    level.play->OnPlayerDied(level.Car(i));
  }
  level.Run(3.1);
  ASSERT_EQ(level.ingame->IngameState(), GameState::GameOver);
  // All three cars are dead, so the new tank at index 3 is the one the revive can activate.
  level.play->SpawnTank(false);
  level.Take();
  level.ingame->GameRevive();
  EXPECT_EQ(level.ingame->IngameState(), GameState::PlayingCrush_Revive);
  EXPECT_FALSE(level.play->gameOver);
  EXPECT_EQ(level.Take(), (std::vector<std::string>{"active 3", "launch camera off", "screen Playing"}));
  // About 1 s of play plus 3.1 s of waiting gives 4.1 s; a timer reset by the revive would read
  // close to 0.
  EXPECT_GT(level.ingame->TimeElapsedCurrentLevel, 4.0f) << "a revive does not reset the timer";
}

TEST(LevelRun, ActivatingAGoneOrUnknownCarIsLoggedAndChangesNothing) {
  RunLevel level;
  level.Loaded();
  level.ingame->PlayingGame();
  level.Take();
  engine::testing::LogCapture log;
  // The list holds indices 0 to 2, so 7 is out of range.
  level.play->ActivePlayer(7);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "carIndex Error : 7"));
  // Here the index is valid but its handle is empty, a separate case from the unknown index above.
  engine::DestroyImmediate(&level.Car(1)->gameObject());
  level.play->ActivePlayer(1);
  EXPECT_EQ(level.play->curPlayerIndex, 0);
  EXPECT_TRUE(level.Take().empty());
  // A car that is not in the list must not trigger a hand-over, even though it is a live
  // PlayerLogic.
  PlayerLogic* stranger = GameObject::Create("Stranger")->AddComponent<PlayerLogic>();
  level.play->OnPlayerDied(stranger);
  EXPECT_EQ(level.play->curPlayerIndex, 0);
}

TEST(LevelFlow, TheScreenAfterAWinFollowsTheRankListAndShowAfterUISwitches) {
  struct Case {
    bool rankList, showAfterUI;
  };
  // All four combinations run, though only rankList enters the expected screen: showAfterUI must
  // not change which one opens.
  for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.rankList) + std::to_string(c.showAfterUI));
    RunLevel level;
    level.Config().SetEnableRankList(c.rankList);
    level.Config().SetEnableFSTimeShowAfterUI(c.showAfterUI);
    level.Loaded();
    level.ingame->PlayingGame();
    level.Take();
    engine::testing::LogCapture log;
    // Called directly, so the screen is due at once and not after the waits of a collapse.
    level.ingame->CompletedLevel();
    // Asked after the level is settled, because without the rank list the unlock progress chooses
    // between the reward and victory screens.
    const bool reward = level.services->IsRewardObjectUnlockProgressCompleted();
    const std::string expected = c.rankList ? "screen LeaderBoard" : reward ? "screen RewardGet" : "screen Victory";
    EXPECT_EQ(level.Take(), std::vector<std::string>{expected});
    level.ingame->CompletedLevel();
    EXPECT_EQ(level.Save().SavedLevelIndex, 1) << "a second report of the same win settles nothing";
  }
}

TEST(LevelFlow, ASecondFailureShowsTheSecondScreenOnlyFromLevelFourOn) {
  struct Case {
    int level, attemptsBefore;
    const char* screen;
  };
  // Level indices start at 0, so 3 is level four. Index 2 with two attempts and index 3 with one
  // attempt each meet only half of the condition; index 3 with two attempts meets both and gets
  // the second screen.
  for (Case c : {Case{0, 1, "screen FirstFailed"}, Case{2, 2, "screen FirstFailed"}, Case{3, 1, "screen FirstFailed"},
                 Case{3, 2, "screen SecondFailed"}}) {
    SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.attemptsBefore));
    RunLevel level;
    level.Save().SavedLevelIndex = c.level;
    level.Save().SavedLevelAttemptCount = c.attemptsBefore;
    level.Loaded();
    level.ingame->PlayingGame();
    level.Take();
    level.ingame->GameOver();
    EXPECT_EQ(level.Take(), std::vector<std::string>{c.screen});
    EXPECT_EQ(level.Save().SavedLevelAttemptCount, c.attemptsBefore + 1);
  }
}

TEST(LevelFlow, OnlyTheFirstEntryAfterInstallingClearsTheFirstEntryFlag) {
  RunLevel level;
  level.Save().SavedFristEnterGame = 1;
  level.Loaded();
  EXPECT_EQ(level.Save().SavedFristEnterGame, 0);
  // Changes only the value in memory. Loading the file again replaces the 7, and the 0 that comes
  // back proves that the cleared flag had been saved.
  level.Save().SavedFristEnterGame = 7;
  level.services->GameDataSerializationMgr->LoadMainFile();
  EXPECT_EQ(level.Save().SavedFristEnterGame, 0) << "written at once";
}

TEST(LevelRun, MoreCarTemplatesThanSpawnPointsAreLoggedAndOnlyThePairsSpawn) {
  RunLevel level;
  // A fourth template against three spawn points; the surplus one is left out and the three pairs
  // still spawn.
  level.play->CarControllerTemplateList.push_back({"Prefabs/Car"});
  // Capturing starts before Loaded because the mismatch is reported while the level sets up.
  engine::testing::LogCapture log;
  level.Loaded();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SpawnTransform.Count != CarControllers.Count"));
  EXPECT_EQ(level.play->PlayerLogicList.size(), 3u);
  EXPECT_EQ(level.play->GetPresetPlayerCount(), 3);
}

TEST(LevelFlow, ASecondFlowControllerIsRemovedAndTheFirstStays) {
  RunLevel level;
  engine::testing::LogCapture log;
  GameObject* second = GameObject::Create("Ingame2");
  second->AddComponent<Korvane::IngameManager>();
  // The instance is read after a whole frame, so a takeover by the newcomer during its start-up
  // would show.
  level.runner.Frame();
  EXPECT_EQ(Korvane::IngameManager::Instance(), level.ingame);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a second instance"));
}

TEST(LevelFlow, TheGarageHidesTheCrushRootAndTheHomeScreenBringsItBack) {
  RunLevel level;
  GameObject* crush = GameObject::Create("CrushGame");
  crush->AddComponent<Korvane::CrushGameManager>();
  // Nothing in the test connects the two: adding the component is enough for the flow to hold it.
  EXPECT_EQ(level.ingame->CrushGameMgr.get(), crush->GetComponent<Korvane::CrushGameManager>());
  level.Save().SavedLevelIndex = 0;
  level.Loaded();
  level.Take();
  level.ingame->PlayingGarage();
  EXPECT_EQ(level.ingame->IngameState(), GameState::PlayingGarage);
  EXPECT_FALSE(crush->activeSelf());
  EXPECT_EQ(level.Take(), std::vector<std::string>{"screen Garage"});
  // Going home has to switch the crush root back on as well as change the screen.
  level.ingame->Prepare2PlayCrush();
  EXPECT_TRUE(crush->activeSelf());
  EXPECT_EQ(level.Take(), std::vector<std::string>{"screen Main"});
}

TEST(LevelFlow, AnItemUnlockedAtSetUpOpensTheAssemblyWhichReturnsHomeAfterFourSeconds) {
  RunLevel level;
  level.Loaded();
  // Set after Loaded, whose InitLevelData call clears the per-level values and would wipe it.
  level.services->GameDataSerializationMgr->SetUnlockIDAtLevelInit(4);
  level.Take();
  // A second pass through the home screen's set-up now finds the unlocked item and opens the
  // assembly instead.
  level.ingame->Prepare2PlayCrush();
  EXPECT_EQ(level.Take(), std::vector<std::string>{"screen Assemble"});
  engine::testing::LogCapture fitting;
  level.ingame->AssemblePlayer();
  // 237 frames, three short of the 240 that make up the four steps of 1 s.
  level.Run(3.95);
  EXPECT_TRUE(level.Take().empty()) << "four steps of 1 s";
  EXPECT_TRUE(fitting.Contains(engine::LogLevel::Warning, "nothing to fit")) << "these cars carry no item system";
  level.Run(0.1);
  EXPECT_EQ(level.Take(), std::vector<std::string>{"screen Main"});
}

TEST(LevelRun, LevelsTwoAndFiveUnlockAVehicleThatTakesTheFirstCarsPlace) {
  struct Case {
    int level;
    const char* first;
  };
  // The numbers are saved indices: 2 brings in the Van and 5 the Truck, the two rows of
  // ConfigVehicles.csv, while 0 keeps the preset car.
  for (Case c : {Case{0, "Car"}, Case{2, "Van"}, Case{5, "Truck"}}) {
    SCOPED_TRACE(c.level);
    RunLevel level;
    level.Save().SavedLevelIndex = c.level;
    level.Loaded();
    ASSERT_EQ(level.play->PlayerLogicList.size(), 3u);
    EXPECT_EQ(level.Car(0)->gameObject().name(), c.first);
    EXPECT_EQ(level.Car(1)->gameObject().name(), "Car");
    // The replacement also takes over the first car's spawn point, and the second car is still a
    // preset one.
    EXPECT_EQ(level.Car(0)->transform().position().z, 0.0f) << "at spawn point 0";
  }
}

TEST(LevelFlow, OnceTheServicesAreUpTheFlowAsksForItsTenTestsInOrder) {
  RunLevel level;
  // The fixture's start-up frames have already made the requests. The comparison is exact, so a
  // new or moved test has to be placed here in the same position.
  EXPECT_EQ(android::AndroidDevice::Current().TriggeredDiversions(),
            (std::vector<std::string>{"DIV_LEVEL_UP_TEST", "DIV_MISSION_ORDER26", "DIV_ROAD_BASE18",
                                      "DIV_SESSION_STANDARD", "DIV_GARAGE_TEST", "DIV_CAMERA_TEST", "DIV_AD_START27",
                                      "DIV_RANK_LIST", "DIV_AD_POSITION", "DIV_PROP_ASSEMBLE"}));
}

TEST(LevelRun, ACarLostWhileParkedIsPassedOverAtTheHandOver) {
  RunLevel level;
  level.Loaded();
  level.ingame->PlayingGame();
  level.Take();
  // The flag is what makes the hand-over skip this car: when car 0 is lost, index 1 is dead and
  // index 2 is activated.
  level.Car(1)->died = true;  // a falling block caught it on the start
  level.play->OnPlayerDied(level.Car(1));
  level.Car(0)->died = true;
  level.play->OnPlayerDied(level.Car(0));
  EXPECT_EQ(level.Take(), std::vector<std::string>{"active 2"});
  level.Car(2)->died = true;
  level.play->OnPlayerDied(level.Car(2));
  // Car 2 has no living successor, so its loss starts the 3 s wait although the losses came out of
  // order.
  level.Run(3.1);
  EXPECT_TRUE(level.play->gameOver) << "the last car standing ends the run";
}

TEST(LevelRun, AHelicopterTakesTheStartInsteadOfACarAndBringsTheGiantDownAtOnce) {
  RunLevel level;
  // Named before Loaded, like the car templates, and backed by the Heli prefab the fixture writes.
  level.play->PlaneTemplate = {"Prefabs/Heli"};
  level.Loaded();
  level.play->SpawnPlane();
  ASSERT_NE(level.play->plane.get(), nullptr);
  // Measured from the giant's root, so the expected 50 up and 20 back do not depend on where the
  // giant stands.
  const Vector3 at = level.play->plane->transform().position() - level.root->transform().position();
  EXPECT_NEAR(at.y, 50, 1e-3f);
  EXPECT_NEAR(at.z, -20, 1e-3f);
  // The helicopter counts along with the three waiting cars: 3 + 1 = 4.
  EXPECT_EQ(level.play->GetRemainPlayerCount(), 4);
  level.Take();
  level.ingame->PlayingGame();
  // No frame is stepped after PlayingGame, so the win has to be set within that call.
  EXPECT_TRUE(level.play->gameWin) << "the collapse's winning part fell";
  EXPECT_EQ(level.Take(), std::vector<std::string>{"screen Playing"}) << "no car was activated";
  // The helicopter is the one player used, since the cars were never activated.
  EXPECT_EQ(level.play->GetUsedPlayerCount(), 1);
}
