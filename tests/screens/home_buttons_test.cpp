// The home screen's upgrade and helper-vehicle buttons: prices, labels and badges, the coin
// and advert paths, one write per upgrade, and a helper at most once per loaded level.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "ResultScreensSupport.h"
#include "screens/HelperVehicleBtn.h"
#include "screens/PropertyUpgradeBtn.h"
#include "screens/SkinUnlockBtn.h"

using namespace Korvane;
using screenstest::Ending;

namespace {

// Builds three upgrade buttons and two helper buttons by hand and presses them against a fake that
// decides the level, the run and how an advert ends. A press goes through the button to the coins
// or to the fake's advert, and the tests then read the save data, the analytics records and the
// parts left showing. Advert replies need frames to arrive, while coin payments and free helpers
// are settled within the press. OnShow draws a button from the current state, so tests that change
// the state call it again before they read a badge.
class HomeButtons : public ::testing::Test, public screenstest::ScreensWorld {
 protected:
  HomeButtons() {
    strength = MakeUpgrade<StrengthUpgradeBtn>("Strength");
    speed = MakeUpgrade<SpeedUpgradeBtn>("Speed");
    balance = MakeUpgrade<BalanceUpgradeBtn>("Balance");
    tank = MakeHelper<MainViewTankBtn>("Tank");
    plane = MakeHelper<MainViewPlaneBtn>("Plane");
    // Level 3 is the lowest level tested at which both the tank and the plane are offered, so
    // either can be pressed without more setup.
    fake->level = 3;
  }

  template <class T>
  T* MakeUpgrade(const std::string& name) {
    T* b = Make<T>(name);
    b->btnUpgrade = Make<engine::Button>("Button", &b->gameObject());
    // The button's own object is also the root, so the badges, the price and the arrow all hang
    // under the one object.
    b->btnRoot = &b->btnUpgrade->gameObject();
    engine::GameObject* button = &b->btnUpgrade->gameObject();
    b->txtPropertyLevelCount = Make<engine::Text>("Level", button);
    b->goAd = Object("Ad", button);
    b->goMoney = Object("Money", button);
    b->goLoading = Object("Loading", button);
    b->goUpgradeArrow = Object("Arrow", button);
    b->txtMoneyCount = Make<engine::Text>("Price", b->goMoney.get());
    b->goUpgradeEffect = Object("Effect", button);
    return b;
  }
  template <class T>
  T* MakeHelper(const std::string& name) {
    T* b = Make<T>(name);
    b->btnRoot = &Make<engine::Button>("Button", &b->gameObject())->gameObject();
    b->goAd = Object("Ad", b->btnRoot.get());
    b->goLoading = Object("Loading", b->btnRoot.get());
    return b;
  }
  // The badge a button shows: "max", "money", "ad" or "loading".
  static std::string Badge(const PropertyUpgradeBtn* b) {
    // The first part found showing wins, in the order money, ad, loading. The result "none" means
    // that none of the three shows, which is how a button at the level cap reads.
    if (Shown(b->goMoney.get())) return "money";
    if (Shown(b->goAd.get())) return "ad";
    if (Shown(b->goLoading.get())) return "loading";
    return "none";
  }
  LifetimeData& life() { return save().LifetimeDataCollector; }
  // Reads the save file from disk, not from memory; a suffix such as ".last-good" picks the copy
  // kept beside it. A file that can't be opened gives an empty string, so a search in it finds
  // nothing.
  std::string SavedText(const std::string& suffix = "") {
    std::ifstream in(data.Path() / (std::string(SaveFileNames::kMain) + suffix));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  StrengthUpgradeBtn* strength = nullptr;
  SpeedUpgradeBtn* speed = nullptr;
  BalanceUpgradeBtn* balance = nullptr;
  MainViewTankBtn* tank = nullptr;
  MainViewPlaneBtn* plane = nullptr;
};

// The 800 coins are exactly the price of one upgrade from level 1. One payment must therefore
// empty the balance and turn all three badges from money to ad.
TEST_F(HomeButtons, ACoinUpgradePaysRaisesAndRedrawsTheOthersInOneWrite) {
  SetCoins(800);
  // Puts a file with 800 coins and level 1 on disk first, so that the write made by the press has
  // something to replace and keep as the ".last-good" copy.
  save().SaveLifetimeData();
  for (PropertyUpgradeBtn* b : std::initializer_list<PropertyUpgradeBtn*>{strength, speed, balance}) {
    b->OnShow();
    EXPECT_EQ(b->txtPropertyLevelCount->text(), "Lv1");
    EXPECT_EQ(b->txtMoneyCount->text(), "800");
    EXPECT_EQ(Badge(b), "money");
    EXPECT_TRUE(Shown(b->goUpgradeArrow.get()));
  }
  ASSERT_TRUE(Press(strength->btnUpgrade.get()));
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(life().SavedPropertyStrengthLevel, 2);
  EXPECT_EQ(strength->txtPropertyLevelCount->text(), "Lv2");
  EXPECT_EQ(Badge(strength), "ad");
  EXPECT_EQ(Badge(speed), "ad") << "the coin change reached the other buttons";
  EXPECT_EQ(Badge(balance), "ad");
  EXPECT_TRUE(strength->btnUpgrade->interactable());
  EXPECT_TRUE(Shown(strength->goUpgradeEffect.get()));
  // The effect starts with the press and has to switch itself off within these 35 frames.
  runner.Frames(35);
  EXPECT_FALSE(Shown(strength->goUpgradeEffect.get()));

  // The file holds both changes, and the copy the write replaced holds neither: the coins
  // never land on their own.
  EXPECT_NE(SavedText().find("\"SavedNumEarnedCoins\": 0"), std::string::npos) << SavedText();
  EXPECT_NE(SavedText(".last-good").find("\"SavedNumEarnedCoins\": 800"), std::string::npos);
  EXPECT_NE(SavedText(".last-good").find("\"SavedPropertyStrengthLevel\": 1"), std::string::npos);

  auto up = sdktest::RecordsOf("property_up");
  ASSERT_EQ(up.size(), 1u);
  // A coin upgrade is recorded as "0" and an advert upgrade as "1". The record carries the new
  // level, 2, and the balance after the payment, 800 - 800 = 0.
  EXPECT_EQ(up[0].values.at("unlock_type"), "0");
  EXPECT_EQ(up[0].values.at("property_level"), "2");
  EXPECT_EQ(up[0].values.at("property_type"), "strength");
  EXPECT_EQ(up[0].values.at("total_coin"), "0");
  ASSERT_EQ(Events("path_main", "home_page_upgrade_suc").size(), 1u);
  EXPECT_EQ(Events("path_main", "home_page_upgrade_suc")[0].values.at("attr"), "strength");
}

TEST_F(HomeButtons, PricesAndLabelsAtTheEdges) {
  struct Case {
    int level, coins;
    std::string label, badge;
    // Read only for rows with the money badge. In the row with 799 coins the advert closes early,
    // so the level is expected to stay at 1.
    int levelAfterPress;
  } cases[] = {{1, 799, "Lv1", "ad", 2},      // short by one: the advert path
               {12, 5200, "Lv12", "money", 13},  // exactly the price: coins
               {49, 20000, "Lv49", "money", 50},
               {50, 99999, "Max", "none", 50}};
  fake->ending = Ending::ClosedEarly;  // an advert without a reward changes nothing
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    life().SavedPropertySpeedLevel = c.level;
    SetCoins(c.coins);
    speed->OnShow();
    EXPECT_EQ(speed->txtPropertyLevelCount->text(), c.label);
    EXPECT_EQ(Badge(speed), c.badge);
    Press(speed->btnUpgrade.get());
    runner.Frames(60);
    EXPECT_EQ(life().SavedPropertySpeedLevel, c.badge == "money" ? c.levelAfterPress : c.level);
    speed->OnHide();
  }
  EXPECT_EQ(speed->txtPropertyLevelCount->text(), "Max");
  // Three of the four cases lie below the cap, and each press there leaves one click record,
  // whether it led to coins or to an advert.
  EXPECT_EQ(Events("path_main", "home_page_upgrade_click").size(), 3u) << "no record at the cap";
}

TEST_F(HomeButtons, TheAdvertPathRaisesOnTheRewardAndTakesNoCoins) {
  // With 100 coins against a price of 800, the press has to take the advert path.
  SetCoins(100);
  balance->OnShow();
  ASSERT_TRUE(Press(balance->btnUpgrade.get()));
  // The button stays locked from the press until the advert's reply, so a second press can't ask
  // for another advert meanwhile. The frames below bring the reply, which raises the level and
  // unlocks it.
  EXPECT_FALSE(balance->btnUpgrade->interactable());
  runner.Frames(60);
  EXPECT_EQ(life().SavedPropertyBalanceLevel, 2);
  EXPECT_EQ(coins(), 100);
  EXPECT_TRUE(balance->btnUpgrade->interactable());
  auto up = sdktest::RecordsOf("property_up");
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].values.at("unlock_type"), "1");
  EXPECT_EQ(up[0].values.at("property_type"), "balance");
  EXPECT_EQ(Events("path_main", "home_page_upgrade_click")[0].values.at("type"), "1");

  // No advert to be had: the toast and nothing else.
  fake->valid = false;
  balance->OnShow();
  EXPECT_EQ(Badge(balance), "loading");
  ASSERT_TRUE(Press(balance->btnUpgrade.get()));
  EXPECT_EQ(fake->toasts, 1);
  // The one request is still that of the rewarded advert above; the press without an advert added
  // a toast but no request.
  EXPECT_EQ(fake->requests, 1);
  const int redraws = balance->redraws();
  balance->HandleRewardedAdState(false);
  EXPECT_EQ(balance->redraws(), redraws) << "an unchanged readiness report does not redraw";
  // Going from not ready to ready is a real change, so the badge is redrawn without another
  // OnShow.
  balance->HandleRewardedAdState(true);
  EXPECT_EQ(Badge(balance), "ad");
}

TEST_F(HomeButtons, APressSpendsOnlyTheCoinsTheSaveHolds) {
  SetCoins(800);
  // Draws the badge from 800 coins. The press must decide afresh from the balance it finds then,
  // because 100 - 800 would leave the save at -700.
  strength->OnShow();
  EXPECT_EQ(Badge(strength), "money");
  SetCoins(100);  // changed without the coin event: the badge is stale
  fake->ending = Ending::ClosedEarly;
  ASSERT_TRUE(Press(strength->btnUpgrade.get()));
  EXPECT_EQ(coins(), 100) << "never below zero";
  EXPECT_EQ(fake->requests, 1) << "too poor: the advert path";
}

TEST_F(HomeButtons, HelpersShowFromTheirLevels) {
  struct Case {
    int level;
    bool tank, plane;
  } cases[] = {{0, false, false}, {1, false, false}, {2, true, false}, {3, true, true}};
  for (const Case& c : cases) {
    fake->level = c.level;
    // NeedShow reads the level at each call, so the table can change it without showing the
    // buttons again. The tank is offered from level 2 and the plane from level 3.
    EXPECT_EQ(tank->NeedShow(), c.tank) << c.level;
    EXPECT_EQ(plane->NeedShow(), c.plane) << c.level;
  }
}

TEST_F(HomeButtons, TheFirstHelpersAreFreeAndEachLevelTakesThemOnce) {
  tank->OnShow();
  plane->OnShow();
  // No tank has been used yet, so the offer is free and carries no advert badge.
  EXPECT_FALSE(Shown(tank->goAd.get()));
  ASSERT_TRUE(Press(tank->button()));
  ASSERT_TRUE(Press(plane->button()));
  EXPECT_EQ(fake->tanks, 1);
  EXPECT_EQ(fake->planes, 1);
  // These counters end the free offer: once one stands at 1, the next offer of that helper asks
  // for an advert.
  EXPECT_EQ(life().SavedItemTankUsed, 1);
  EXPECT_EQ(life().SavedItemPlaneUsed, 1);
  EXPECT_EQ(Events("path_main", "home_page_tank_ad_suc").at(0).values.at("type"), "0");
  EXPECT_FALSE(Shown(tank->btnRoot.get()));

  // Back on the same level's home screen (a garage round trip): nothing to take again.
  tank->OnHide();
  tank->OnShow();
  EXPECT_FALSE(Shown(tank->btnRoot.get()));
  // Calls the handler directly, past the hidden button, so the once-per-level rule has to hold in
  // the handler as well as on the screen.
  tank->BtnClickGetTank_Free();
  EXPECT_EQ(fake->tanks, 1);

  // The next level: the advert form.
  fake->run = Object("NextLevelRun");
  // Only the run object has changed while the level number is still 3, so it is a new run that
  // brings the offer back.
  tank->OnShow();
  EXPECT_TRUE(Shown(tank->btnRoot.get()));
  EXPECT_TRUE(Shown(tank->goAd.get()));
  EXPECT_FALSE(Shown(tank->goLoading.get()));
  ASSERT_TRUE(Press(tank->button()));
  runner.Frames(60);
  EXPECT_EQ(fake->tanks, 2);
  EXPECT_EQ(Events("path_main", "home_page_tank_ad_suc").at(1).values.at("type"), "1");
  EXPECT_FALSE(Shown(tank->btnRoot.get()));
}

TEST_F(HomeButtons, AnUnrewardedAdvertGivesTheHelperButtonBack) {
  // One use on record takes the free offer away, so the press below has to go through an advert.
  life().SavedItemPlaneUsed = 1;
  for (Ending e : {Ending::ClosedEarly, Ending::Failed}) {
    fake->ending = e;
    // Both endings are tried within the same run. That works only because an unrewarded advert
    // does not count as taking the level's helper.
    plane->OnShow();
    ASSERT_TRUE(Press(plane->button()));
    runner.Frames(60);
    EXPECT_EQ(fake->planes, 0);
    EXPECT_TRUE(Shown(plane->btnRoot.get()));
    EXPECT_TRUE(Events("path_main", "home_page_plane_ad_suc").empty());
  }
}

TEST_F(HomeButtons, TheSkinUnlockButtonUnlocksTheLevelsVehicleOnTheReward) {
  // Two locked vehicles show that the reward unlocks just one: at level 1 that is vehicle 0, and 3
  // has to stay locked.
  root->LockedVehicleIDs = {0, 3};
  fake->level = 1;
  engine::GameObject* holder = Object("Skin");
  holder->SetActive(false);  // enabled once its references are set, as a scene load does
  auto* skin = holder->AddComponent<SkinUnlockBtn>();
  skin->btnRoot = Make<engine::Button>("Button", holder);
  skin->goAd = Object("Ad", &skin->btnRoot->gameObject());
  skin->goUnlock = Object("Unlock", &skin->btnRoot->gameObject());
  skin->goLoading = Object("Loading", &skin->btnRoot->gameObject());
  holder->SetActive(true);
  skin->OnShow();
  EXPECT_TRUE(Shown(skin->goUnlock.get()));
  fake->ending = Ending::ClosedEarly;
  ASSERT_TRUE(Press(skin->btnRoot.get()));
  runner.Frames(60);
  EXPECT_EQ(root->LockedVehicleIDs, (std::vector<std::int32_t>{0, 3}));
  EXPECT_FALSE(Shown(skin->btnRoot.get())) << "after an unrewarded advert it stays away";
  // Showing the screen again brings back the button that the unrewarded advert hid; without this
  // there would be nothing to press.
  skin->OnShow();
  fake->ending = Ending::Rewarded;
  ASSERT_TRUE(Press(skin->btnRoot.get()));
  runner.Frames(60);
  EXPECT_EQ(root->LockedVehicleIDs, (std::vector<std::int32_t>{3}));
  EXPECT_TRUE(Shown(skin->btnRoot.get())) << "back after the reward";
  EXPECT_EQ(sdktest::RecordsOf("model_page_click").at(0).values.at("ID"), "0");
}

}  // namespace
