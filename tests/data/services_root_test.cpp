// The game-services root: its gated start, locked lists, unlocks, offers and settlement,
// and a boot on the game's own tables.

#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SaveFile.h"
#include "engine/testing/LogCapture.h"

using namespace Korvane;

namespace {

using Root = KorvaneGameCommercializationManager;

// Each test runs against a set of tiny tables written by the constructor, so every expected ID and
// name below can be read off these rows. A test first writes any save it wants, then boots a root,
// because the save is read in the frame that starts the root.
class ServicesRoot : public ::testing::Test, public datatest::DataTest {
 protected:
  ServicesRoot() {
    WriteResource("Korvane/Config/ConfigVehicles.csv",
                  "ID,Prefab,Icon,BG\r\n0,Korvane/Vehicle/Car,I,B\r\n1,Korvane/Vehicle/Car,I,B\r\n"
                  "2,Korvane/Vehicle/Bus,I,B\r\n3,Korvane/Vehicle/Car,I,B\r\n");
    // The IDs are out of numeric order, and item 2 costs ads but no coins. That lets a test tell
    // "first locked item" from "first locked item that is paid in coins".
    WriteResource("Korvane/Config/ConfigGarageItems.csv",
                  "ID,Type,Coin,Ad,Name,Prefab,Scale\r\n5,Giant,100,0,x,P,1\r\n2,Car,0,2,x,P,1\r\n9,Car,300,0,x,P,1\r\n");
    std::string items = "Index,Item,Pos,Prefab,Icon,BG\r\n";
    const char* names[] = {"Shield", "Rocket", "Shovel", "Wing", "Gun", "Glove", "Drill", "Shovel2"};
    // The index runs from 0 to 7, and all eight rows share one prefab, so 12 and -1 are IDs
    // outside this table.
    for (int i = 0; i < 8; ++i) items += std::to_string(i) + "," + names[i] + ",Front,Korvane/Assemble/A,I,B\r\n";
    WriteResource("Korvane/Config/ConfigAssembleItems.csv", items);
    // Rows are levels and columns A, B and C are groups 0, 1 and 2, so group 2 on the second row
    // is N2.
    WriteResource("Korvane/Config/ConfigLevels.csv", "L,A,B,C\r\n1,L1,M1,N1\r\n2,L2,M2,N2\r\n");
    WriteResource("Korvane/Config/ConfigOtherUserNames.csv", "Index,Name\r\n0,Solo\r\n");
    WriteResource("Korvane/Config/ConfigNationalFlags.csv", "Index,Flag\r\n");
    const std::string car = R"({"objects": [{"id": 1, "name": "Car"}]})";
    WriteResource("Korvane/Vehicle/Car.json", car);
    WriteResource("Korvane/Vehicle/Bus.json", R"({"objects": [{"id": 1, "name": "Bus"}]})");
    WriteResource("Korvane/Assemble/A.json", R"({"objects": [{"id": 1, "name": "AddOn"}]})");
  }

  // Profiles are process-wide: none may run over into the next test.
  ~ServicesRoot() override {
    // The loop ends all four tags whichever a test started, because a first launch leaves two of
    // them running.
    for (int tag = 0; tag < 4; ++tag) GameProfileManager::ProfileEnd(static_cast<GameProfileManager::ProfileTag>(tag));
  }

  // A root on its own object; started by the next frame.
  Root* MakeRoot(std::function<bool()> ready = nullptr) {
    auto* object = engine::GameObject::Create("Services");
    Root* root = object->AddComponent<Root>();
    // An empty query counts as ready: Boot() passes none and still finds the root started after
    // one frame.
    root->SetMainSceneReadyQuery(std::move(ready));
    // The lambda reads the member at the time of the call, so a test can change level after boot
    // and the root sees the new value.
    root->SetCurrentLevelQuery([this] { return level; });
    return root;
  }
  Root* Boot() {
    Root* root = MakeRoot();
    runner.Frame();
    // A fatal ASSERT cannot be used here, since it returns without a value and this function
    // returns a pointer.
    EXPECT_TRUE(root->IsInitFinished());
    return root;
  }

  engine::SaveFile fixture{data.Path()};
  int level = 0;
};

TEST_F(ServicesRoot, StartsEverythingInTheFrameTheMainSceneIsReady) {
  bool ready = false;
  // The flag is captured by reference, so setting it later opens the gate without touching the
  // root again.
  Root* root = MakeRoot([&] { return ready; });
  // The instance is registered as soon as the component is added, before any frame has run.
  EXPECT_EQ(Root::Instance(), root);
  runner.Frames(5);
  EXPECT_FALSE(root->IsInitFinished());
  EXPECT_EQ(root->GameDebugMgr, nullptr);
  EXPECT_EQ(root->GameProfileMgr, nullptr);
  // The config manager can already be reached before the start, but its tables are not loaded yet.
  EXPECT_TRUE(root->GameConfigMgr->VehiclesConfig.ConfigVehicles.empty());
  // Waiting must not write anything either: save files appear only once the start goes through.
  EXPECT_TRUE(data.Entries().empty());

  ready = true;
  runner.Frame();
  ASSERT_TRUE(root->IsInitFinished());
  EXPECT_EQ(root->GameConfigMgr->VehiclesConfig.ConfigVehicles.size(), 4u);
  for (const char* name : datatest::kSaveFiles) EXPECT_TRUE(SaveExists(name)) << name;
  // This check is fatal because the lines after it dereference the pointer.
  ASSERT_NE(root->GameDebugMgr, nullptr);
  EXPECT_TRUE(root->GameDebugMgr->EnableGameUI);
  EXPECT_TRUE(root->GameDebugMgr->EnablePhysicsSimulation);
  EXPECT_FALSE(root->GameDebugMgr->EnableFPS120);
  EXPECT_FALSE(root->GameDebugMgr->EnableFPSCounter);
  EXPECT_EQ(root->GameDebugMgr->Option_Div_Prop_Assemble, 0);
  // A first launch measures its boot.
  EXPECT_TRUE(GameProfileManager::IsRunning(GameProfileManager::ProfileTag::FirstBoost2Level_1));
  EXPECT_TRUE(GameProfileManager::IsRunning(GameProfileManager::ProfileTag::FirstBoost2PrivacyPolicy));
  // With no save nothing is owned, so all four table rows are locked, in table order.
  EXPECT_EQ(root->LockedVehicleIDs, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(root->IsFirstEnterGame());
  EXPECT_TRUE(root->IsEnableVehicleUseStrategy());
  GameProfileManager::ProfileEnd(GameProfileManager::ProfileTag::FirstBoost2Level_1);
  GameProfileManager::ProfileEnd(GameProfileManager::ProfileTag::FirstBoost2PrivacyPolicy);
}

TEST_F(ServicesRoot, ASecondRootRemovesItself) {
  Root* first = Boot();
  // The list is changed by hand from {0, 1, 2, 3}, so a second root that rebuilt or replaced it
  // would be noticed.
  first->LockedVehicleIDs = {3};
  auto* other = engine::GameObject::Create("Services (2)");
  other->AddComponent<Root>();
  // The raw pointer must not be used once the object is destroyed. The Ref turns false then, which
  // is how the removal is seen.
  engine::Ref<engine::GameObject> otherRef(other);
  runner.Frame();
  EXPECT_FALSE(otherRef);
  EXPECT_EQ(Root::Instance(), first);
  EXPECT_EQ(first->LockedVehicleIDs, (std::vector<int>{3}));
}

TEST_F(ServicesRoot, LockedListsHoldWhatTheSaveLacks) {
  LifetimeData life;
  life.SavedVersion = 8;
  // A zero here marks a returning player: IsFirstEnterGame() answers false and the first-launch
  // profile does not start.
  life.SavedFristEnterGame = 0;
  fixture.Save("LifetimeData", life, "SECRET_UI_V1.es3");
  // Vehicle 42 is saved but has no table row. It must not disturb the result: rows 0 to 3 without
  // the owned 0 and 2 leave {1, 3}.
  fixture.Save("UnlockVehicleList", std::vector<SerializationVehicle>{{0, 0}, {2, 0}, {42, 0}}, "SECRET_Vehicles.es3");
  fixture.Save("UnlockGarageItemList", std::vector<SerializationGarageItem>{{5, false, 0, 0}}, "SECRET_GarageItems.es3");
  fixture.Save("UnlockAssembleItemList", std::vector<SerializationAssembleItem>{{1}}, "SECRET_AssembleItems.es3");
  Root* root = Boot();
  EXPECT_EQ(root->LockedVehicleIDs, (std::vector<int>{1, 3}));
  EXPECT_EQ(root->LockedGarageItemIDs, (std::vector<int>{2, 9}));
  EXPECT_EQ(root->LockedAssembleItemIDs, (std::vector<int>{0, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(root->IsFirstEnterGame());
  EXPECT_FALSE(GameProfileManager::IsRunning(GameProfileManager::ProfileTag::FirstBoost2Level_1));
  // Items 2 and 9 are both locked, but 2 has a coin price of 0 and is passed over, so the answer
  // is 9 at 300 coins.
  EXPECT_EQ(root->GetFirstLockedCoinGarageItem()->ID, 9);
  EXPECT_TRUE(root->IsUnlockAnyVehicle());
}

TEST_F(ServicesRoot, OnlyALockedIDIsUnlockedAndSaved) {
  Root* root = Boot();
  engine::testing::LogCapture log;
  root->OnUnlockVehicle(7);  // not in the table
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "vehicle 7 is not locked"));
  EXPECT_TRUE(Stored("SECRET_Vehicles.es3", "UnlockVehicleList").empty());
  root->OnUnlockVehicle(2);
  // The repeat must not add a second record, so the stored list below still holds ID 2 once, with
  // a use count of 0.
  root->OnUnlockVehicle(2);  // already owned
  EXPECT_EQ(root->LockedVehicleIDs, (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(Stored("SECRET_Vehicles.es3", "UnlockVehicleList"), (nlohmann::json::parse(R"([{"ID":2,"UseCount":0}])")));

  root->OnUnlockAssembleItem(6);
  // An ID outside the table is ignored here as well, leaving 6 as the one saved item.
  root->OnUnlockAssembleItem(-1);
  EXPECT_EQ(root->GetUnlockAssembleItemIDs(), (std::vector<int>{6}));
  EXPECT_EQ(Stored("SECRET_AssembleItems.es3", "UnlockAssembleItemList"), (nlohmann::json::parse(R"([{"ID":6}])")));

  // With nothing left to unlock nothing happens at all.
  root->LockedVehicleIDs.clear();
  // The file is deleted first so that any write would show up as the file coming back.
  std::filesystem::remove(data.Path() / "SECRET_Vehicles.es3");
  // Vehicle 0 is in the table and not owned, so it is the empty locked list alone that stops this
  // call.
  root->OnUnlockVehicle(0);
  EXPECT_FALSE(SaveExists("SECRET_Vehicles.es3"));
}

TEST_F(ServicesRoot, VehiclesAreHandedOutLeastUsedFirst) {
  Root* root = Boot();
  EXPECT_TRUE(root->GetLevelVehicleIDs(3).empty());  // no saved vehicle yet
  root->OnUnlockVehicle(0);
  root->OnUnlockVehicle(3);
  root->OnUseVehicleSuper(0, 5);
  // Vehicle 3 is now used twice against 5 for vehicle 0. The unknown 99 is skipped and gets no
  // record.
  root->OnUseVehicles({3, 3, 99});
  // Three are asked for and two are owned, so the list goes round again: 3 with the fewest uses,
  // then 0, then 3 once more.
  EXPECT_EQ(root->GetLevelVehicleIDs(3), (std::vector<int>{3, 0, 3}));
  // The saved records themselves are reordered, not just the returned list.
  EXPECT_EQ(root->GameDataSerializationMgr->VehiclesSerialization.Records().front().ID, 3);
  EXPECT_EQ(Stored("SECRET_Vehicles.es3", "UnlockVehicleList").size(), 2u);
}

TEST_F(ServicesRoot, VehicleObjectsShareTheFirstInstanceOfATemplate) {
  Root* root = Boot();
  engine::testing::LogCapture log;
  // 3 and 1 name the same Car prefab, 99 has no row and 2 is the Bus. The missing ID is logged and
  // left out rather than returned as null, so four IDs give three objects.
  std::vector<engine::GameObject*> cars = root->GetVehicleGameObjects({3, 1, 99, 2});
  ASSERT_EQ(cars.size(), 3u);
  // The two cars are separate objects, although they carry the same name.
  EXPECT_NE(cars[0], cars[1]);
  EXPECT_EQ(cars[1]->name(), cars[0]->name());
  EXPECT_EQ(cars[2]->name(), "Bus");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("!!!!!!!!!!!!!!!!!GetVehicleGameObjects() ID not exist!!!!!!!!!!!!!!!!!!!!"));

  engine::GameObject* addOn = nullptr;
  root->GetAssembleGameObject(4, addOn);
  ASSERT_NE(addOn, nullptr);
  EXPECT_EQ(addOn->name(), "AddOn");
  // addOn still points to the object from the call before, so this also shows that a failed lookup
  // resets it to null.
  root->GetAssembleGameObject(12, addOn);
  EXPECT_EQ(addOn, nullptr);
  EXPECT_TRUE(log.Contains("!!!!!!!!!!!!!!!!!GetAssembleGameObject() ID not exist!!!!!!!!!!!!!!!!!!!!"));
  std::optional<engine::Sprite> icon, background;
  root->GetVehicleImages(40, icon, background);
  EXPECT_FALSE(icon || background);
  EXPECT_TRUE(log.Contains("!!!!!!!!!!!!!!!!!GetVehicleImages() ID not exist!!!!!!!!!!!!!!!!!!!!"));
}

TEST_F(ServicesRoot, OffersFollowTheCurrentLevelAndFirstUse) {
  Root* root = Boot();
  struct Case {
    int level;
    bool tank, plane, garage;
  } cases[] = {{0, false, false, false}, {1, false, false, false}, {2, true, false, true}, {3, true, true, true}};
  // The garage offer also depends on this switch, so it has to be on for the level rule to show.
  root->GameConfigMgr->SetEnableGarageTest(true);
  for (const Case& c : cases) {
    level = c.level;
    EXPECT_EQ(root->IsRewardTankNeedShow(), c.tank) << c.level;
    EXPECT_EQ(root->IsRewardPlaneNeedShow(), c.plane) << c.level;
    EXPECT_EQ(root->IsGarageNeedShow(), c.garage) << c.level;
  }
  // The level is still 3 from the last case, so the switch alone now hides the garage.
  root->GameConfigMgr->SetEnableGarageTest(false);
  EXPECT_FALSE(root->IsGarageNeedShow());

  // The first use of the tank needs no ad; using it once is saved and makes the next one need an
  // ad.
  EXPECT_FALSE(root->IsRewardTankNeedAd());
  root->OnUseRewardTank();
  EXPECT_TRUE(root->IsRewardTankNeedAd());
  EXPECT_EQ(Stored("SECRET_UI_V1.es3", "LifetimeData").at("SavedItemTankUsed"), 1);
  std::filesystem::remove(data.Path() / "SECRET_UI_V1.es3");
  root->OnUseRewardTank();  // the second use writes nothing
  EXPECT_FALSE(SaveExists("SECRET_UI_V1.es3"));
  EXPECT_TRUE(root->IsFirstUseGarage());
  root->OnUseGarage();
  EXPECT_FALSE(root->IsFirstUseGarage());
  root->OnUseRewardPlane();
  EXPECT_TRUE(root->IsRewardPlaneNeedAd());
}

TEST_F(ServicesRoot, SettlementMovesTheSavedLevel) {
  Root* root = Boot();
  // A win stores the current level plus one: 4 becomes 5.
  level = 4;
  root->OnLevelEndSettleBase(GameState::Completed);
  EXPECT_EQ(Stored("SECRET_UI_V1.es3", "LifetimeData").at("SavedLevelIndex"), 5);
  EXPECT_EQ(Stored("SECRET_UI_V1.es3", "LifetimeData").at("SavedLevelAttemptCount"), 1);
  // Starting from 2 shows that a loss adds one to the count, giving 3, rather than setting a fixed
  // value.
  root->GameDataSerializationMgr->LifetimeDataCollector.SavedLevelAttemptCount = 2;
  root->OnLevelEndSettleBase(GameState::GameOver);
  EXPECT_EQ(Stored("SECRET_UI_V1.es3", "LifetimeData").at("SavedLevelAttemptCount"), 3);
  std::filesystem::remove(data.Path() / "SECRET_UI_V1.es3");
  // A state that is neither a win nor a loss must leave the save alone, so the deleted file stays
  // away.
  root->OnLevelEndSettleBase(GameState::PlayingCrush_Normal);
  EXPECT_FALSE(SaveExists("SECRET_UI_V1.es3"));
}

TEST_F(ServicesRoot, GarageBuildsStayInMemoryUntilSaved) {
  Root* root = Boot();
  root->UnlockGarageItem(2);
  EXPECT_FALSE(root->IsGarageItemLocked(2));
  root->BuildGarageItemByCoin(2, 40);
  root->BuildGarageItemByAd(2, 1);
  root->FinishBuildGarageItem(2);
  EXPECT_TRUE(root->IsGarageItemBuildFinish(2));
  // The unlock, both payments and the finished flag are still only in memory at this point.
  EXPECT_TRUE(Stored("SECRET_GarageItems.es3", "UnlockGarageItemList").empty());
  // A single save writes all of them as one record.
  root->SaveGarageDataToFile();
  EXPECT_EQ(Stored("SECRET_GarageItems.es3", "UnlockGarageItemList"),
            nlohmann::json::parse(R"([{"ID":2,"IsBuildFinished":true,"CoinPaid":40,"AdPaid":1}])"));
}

TEST_F(ServicesRoot, GarageProgressAndTheCoinsPaidForItLandTogether) {
  Root* root = Boot();
  root->UnlockGarageItem(5);
  root->BuildGarageItemByCoin(5, 100);
  // The new coin total is set but not saved, so the garage save below has to carry it to disk.
  root->GameDataSerializationMgr->SetNumEarnedCoins(250);
  const std::string garageBefore = SaveText("SECRET_GarageItems.es3");
  // Something that is no file stands where the main file goes: neither file may change.
  std::filesystem::remove(data.Path() / "SECRET_UI_V1.es3");
  // The inner directory keeps the obstacle from being empty, so a plain remove or rename cannot
  // clear it away.
  std::filesystem::create_directories(data.Path() / "SECRET_UI_V1.es3" / "inside");
  root->SaveGarageDataToFile();
  // If the garage file were written by itself, the item would be paid for on disk while the coins
  // were still unspent.
  EXPECT_EQ(SaveText("SECRET_GarageItems.es3"), garageBefore);

  // The directory has content, so remove_all is needed where remove would fail.
  std::filesystem::remove_all(data.Path() / "SECRET_UI_V1.es3");
  // The failed save kept the data in memory, so a repeat is enough to write both files.
  root->SaveGarageDataToFile();
  EXPECT_EQ(Stored("SECRET_GarageItems.es3", "UnlockGarageItemList").at(0).at("CoinPaid"), 100);
  EXPECT_EQ(Stored("SECRET_UI_V1.es3", "LifetimeData").at("SavedNumEarnedCoins"), 250);
}

TEST_F(ServicesRoot, SceneNamesComeFromTheGroupOrTheEditLevel) {
  Root* root = Boot();
  EXPECT_EQ(root->GetSceneName(2, 1), "N2");
  // The level index wraps round the two rows: index 2 is the first row again, which gives M1 for
  // group 1.
  EXPECT_EQ(root->GetSceneName(1, 2), "M1");
  EXPECT_EQ(root->GetSceneCount(0), 2);
  // Edit mode bypasses the table: there is one fixed scene, so the count drops to 1.
  root->SetGameMode(GameConfigMode::Edit);
  EXPECT_EQ(root->GetSceneName(1, 0), "#HyperCasual_Superman");
  EXPECT_EQ(root->GetSceneCount(0), 1);
}

// A headless boot on the game's own tables and a real save, then a won level.
TEST_F(ServicesRoot, BootsOnTheGameTablesAndSettlesAWonLevelOnDisk) {
  // The switch to the shipped tables comes before the root exists, since the start reads them.
  UseRealResources();
  LifetimeData life;
  life.SavedVersion = 8;
  life.SavedFristEnterGame = 0;
  life.SavedLevelIndex = 6;
  life.SavedNumEarnedCoins = 120;
  fixture.Save("LifetimeData", life, "SECRET_UI_V1.es3");
  fixture.Save("UnlockVehicleList", std::vector<SerializationVehicle>{{0, 2}}, "SECRET_Vehicles.es3");

  auto* object = engine::GameObject::Create("Services");
  // Unlike MakeRoot(), this sets no level query, so settlement falls back to the saved level 6 and
  // stores 7.
  Root* root = object->AddComponent<Root>();
  engine::testing::LogCapture log;
  runner.Frame();
  ASSERT_TRUE(root->IsInitFinished());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(root->GetSceneName(0, 6), "Level_Angel") << "the seventh level of group A in the shipped table";
  // One vehicle is owned in the save, so all rows but one stay locked, whatever the table's size.
  EXPECT_EQ(root->LockedVehicleIDs.size(), root->GameConfigMgr->VehiclesConfig.ConfigVehicles.size() - 1);

  // The level flow's current level is the saved one until it says otherwise.
  GameDataSerializationManager& save = *root->GameDataSerializationMgr;
  // The inputs 2 and 380 earn 680 coins, which brings the saved 120 to 800.
  save.SetNumEarnedCoins(save.NumEarnedCoins() + root->GetLevelEarnedCoinCount(2, 380));
  save.SaveLifetimeData();
  root->OnLevelEndSettleBase(GameState::Completed);

  // A fresh manager loads the files again, so the checks see what reached the disk and not the
  // root's memory.
  GameDataSerializationManager reread;
  reread.OnInit();
  EXPECT_EQ(reread.LifetimeDataCollector.SavedLevelIndex, 7);
  EXPECT_EQ(reread.NumEarnedCoins(), 120 + 380 + 300);
  EXPECT_EQ(reread.VehiclesSerialization.UnlockCount, 1);
}

}  // namespace
