// The garage: which items open, paying a coin pad over frames, leaving and coming back, the
// advert pad's answers in every order, the finished build and what reaches the save files.

#include <gtest/gtest.h>

#include "GarageTestSupport.h"
#include "engine/core/Time.h"

using namespace Korvane;
using garagetest::GarageWorld;

namespace {

const std::vector<garagetest::Row> kTable = {
    {1, "Giant", 500, 0}, {2, "Car", 800, 0}, {3, "Giant", 900, 0}, {10, "Giant", 0, 1}, {11, "Car", 0, 2}};

TEST(GarageTest, FirstVisitOpensTheAdvertItemsAndTheFirstCoinItem) {
  GarageWorld g(kTable);
  g.manager->Init();
  for (int id : {1, 10, 11}) EXPECT_FALSE(g.services->IsGarageItemLocked(id)) << id;
  for (int id : {2, 3}) {
    EXPECT_TRUE(g.services->IsGarageItemLocked(id)) << id;
    EXPECT_EQ(g.parts[id].Shown(), "locked");
    EXPECT_FALSE(g.parts[id].CoinPadShown());
    EXPECT_FALSE(g.parts[id].AdPadShown());
  }
  EXPECT_EQ(g.manager->GarageItems.size(), kTable.size());
  const garagetest::ItemParts& one = g.parts[1];
  EXPECT_EQ(one.Shown(), "build");
  EXPECT_TRUE(one.CoinPadShown());
  EXPECT_FALSE(one.AdPadShown());
  EXPECT_EQ(one.label->text(), "500");
  EXPECT_FLOAT_EQ(one.CoinRing(), 360.0f);
  EXPECT_TRUE(g.parts[10].AdPadShown());
  EXPECT_FALSE(g.parts[10].CoinPadShown());
  EXPECT_FLOAT_EQ(g.parts[10].AdRing(), 360.0f);
  // A second start changes nothing: item 1 is still the one unfinished coin item.
  g.manager->Uninit();
  g.manager->Init();
  EXPECT_TRUE(g.services->IsGarageItemLocked(2));
}

TEST(GarageTest, ARowWithBothPricesOpensAtEveryStartAndIsPaidWithCoins) {
  GarageWorld g({{1, "Giant", 500, 0}, {2, "Car", 300, 1}});
  g.manager->Init();
  EXPECT_FALSE(g.services->IsGarageItemLocked(2));
  EXPECT_TRUE(g.parts[2].CoinPadShown());
  EXPECT_FALSE(g.parts[2].AdPadShown());
  EXPECT_EQ(g.parts[2].label->text(), "300");
}

TEST(GarageTest, AStayPaysWhatIsHeldOverAboutASecondAndLeavingKeepsIt) {
  GarageWorld g(kTable);
  g.SetCoins(200);
  g.manager->Init();
  g.StepOnCoinPad(1);
  // Paying starts in the frame of entry.
  EXPECT_LT(g.Coins(), 200);
  EXPECT_EQ(g.Coins() + g.parts[1].item->garageItemData.paidCount, 200);
  g.runner.Frames(30);
  EXPECT_GT(g.Coins(), 0);
  g.runner.Frames(40);
  EXPECT_EQ(g.Coins(), 0);
  EXPECT_EQ(g.parts[1].label->text(), "300");
  EXPECT_NEAR(g.parts[1].CoinRing(), 216.0f, 1e-3f);
  EXPECT_FALSE(g.parts[1].item->crCoinPay.IsRunning());
  g.StepOffCoinPad(1);
  // With nothing held a new stay does nothing.
  g.StepOnCoinPad(1);
  EXPECT_FALSE(g.parts[1].item->crCoinPay.IsRunning());
  g.StepOffCoinPad(1);

  g.manager->Uninit();
  EXPECT_EQ(g.SavedRecord(1).at("CoinPaid"), 200);
  EXPECT_EQ(g.SavedRecord(1).at("IsBuildFinished"), false);
  EXPECT_EQ(g.SavedCoins(), 0);
  // Coming back pays on from there.
  g.SetCoins(1000);
  g.manager->Init();
  EXPECT_EQ(g.parts[1].label->text(), "300");
  g.StepOnCoinPad(1);
  g.runner.Frames(70);
  EXPECT_EQ(g.Coins(), 700);
  EXPECT_EQ(g.parts[1].Shown(), "finished");
}

TEST(GarageTest, WalkingOffMidPaymentStopsItAndTheFilesAgreeAtEveryWrite) {
  GarageWorld g(kTable);
  g.SetCoins(400);
  g.manager->Init();
  g.StepOnCoinPad(1);
  g.runner.Frames(20);
  g.StepOffCoinPad(1);
  const int paid = g.parts[1].item->garageItemData.paidCount;
  ASSERT_GT(paid, 0);
  ASSERT_LT(paid, 400);
  g.runner.Frames(30);
  EXPECT_EQ(g.parts[1].item->garageItemData.paidCount, paid);
  EXPECT_EQ(g.Coins(), 400 - paid);
  // An advert item finishing in the same stay writes both files: what the coin pad took and
  // what it paid go together.
  g.answerAtOnce = [](garagetest::AdRequest& r) {
    r.reward();
    r.reply();
  };
  g.StepOnAdPad(10);
  g.runner.Frames(70);
  ASSERT_EQ(g.parts[10].Shown(), "finished");
  EXPECT_EQ(g.SavedCoins() + g.SavedRecord(1).at("CoinPaid").get<int>(), 400);
  // And a game that stops mid-visit stores the same way.
  g.StepOnCoinPad(1);
  g.runner.Frames(10);
  g.manager->OnApplicationQuit();
  EXPECT_EQ(g.SavedCoins() + g.SavedRecord(1).at("CoinPaid").get<int>(), 400);
}

TEST(GarageTest, ASecondEntryDoesNotPayTwice) {
  GarageWorld g(kTable);
  g.SetCoins(300);
  g.manager->Init();
  g.StepOnCoinPad(1);
  g.StepOnCoinPad(1);
  g.runner.Frames(120);
  EXPECT_EQ(g.Coins(), 0);
  EXPECT_EQ(g.parts[1].item->garageItemData.paidCount, 300);
}

TEST(GarageTest, TheLastCoinBuildsTheItemOpensTheNextAndWritesBothFiles) {
  GarageWorld g(kTable);
  g.SetCoins(650);
  g.manager->Init();
  g.StepOnCoinPad(1);
  g.runner.Frames(70);
  const garagetest::ItemParts& one = g.parts[1];
  EXPECT_EQ(g.Coins(), 150);
  EXPECT_EQ(one.Shown(), "finished");
  EXPECT_FALSE(one.CoinPadShown());
  ASSERT_TRUE(one.item->modelGO);
  engine::Transform& model = one.item->modelGO->transform();
  EXPECT_EQ(model.parent(), &one.finished->transform());
  EXPECT_NEAR(model.localPosition().z, 1.25f, 1e-5f);
  EXPECT_NEAR(model.localScale().x, 2.0f, 1e-5f);
  engine::GameObject* effect = engine::GameObject::Find("BuildFinished");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->transform().parent(), &one.finished->transform());
  EXPECT_NEAR(effect->transform().localPosition().y, -1.28f, 1e-5f);
  // Item 2 opens at once with its pad.
  EXPECT_FALSE(g.services->IsGarageItemLocked(2));
  EXPECT_TRUE(g.parts[2].CoinPadShown());
  EXPECT_EQ(g.parts[2].label->text(), "800");
  // Both files hold the build and the coins left.
  EXPECT_EQ(g.SavedRecord(1).at("IsBuildFinished"), true);
  EXPECT_EQ(g.SavedCoins(), 150);
  auto clicks = g.Records("shop_click_record");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].values.at("unlock_id"), "1");
  EXPECT_EQ(clicks[0].values.at("unlock_type"), "0");
  auto main = g.Records("path_main");
  ASSERT_EQ(main.size(), 1u);
  EXPECT_EQ(main[0].values.at("event"), "parking_unlock_suc");
  EXPECT_EQ(main[0].values.at("type"), "0");
  // The model is made again after the garage was left and entered.
  g.manager->Uninit();
  g.runner.Frame();
  EXPECT_FALSE(one.item->modelGO);
  g.manager->Init();
  EXPECT_TRUE(one.item->modelGO);
  EXPECT_EQ(one.Shown(), "finished");
}

TEST(GarageTest, AnItemPaidAboveALowerPriceIsBuiltAtTheNextStart) {
  GarageWorld g(kTable);
  g.services->UnlockGarageItem(1);
  g.services->BuildGarageItem(1, SerializationGarageItem{1, false, 600, 0});
  g.manager->Init();
  EXPECT_EQ(g.parts[1].Shown(), "finished");
  EXPECT_EQ(g.SavedRecord(1).at("IsBuildFinished"), true);
  EXPECT_FALSE(g.services->IsGarageItemLocked(2));
  EXPECT_EQ(g.parts[1].label->text(), "0");
}

TEST(GarageTest, LeavingTheAdvertPadEarlyResetsItsRingAndAsksForNothing) {
  GarageWorld g(kTable);
  g.manager->Init();
  g.StepOnAdPad(10);
  g.runner.Frames(30);
  EXPECT_LT(g.parts[10].AdRing(), 270.0f);
  EXPECT_GT(g.parts[10].AdRing(), 90.0f);
  g.StepOffAdPad(10);
  EXPECT_FLOAT_EQ(g.parts[10].AdRing(), 360.0f);
  g.runner.Frames(60);
  EXPECT_TRUE(g.adRequests.empty());
}

// The advert's answers in every order the facade may give them, inside the request call or
// frames later.
TEST(GarageTest, TheAdvertPadBuildsOnceWhateverOrderTheAnswersCome) {
  struct Case {
    const char* name;
    bool atOnce;
    std::vector<char> answers;  // 'w' reward, 'r' reply
    bool built;
  } cases[] = {
      {"reward then reply, inside the call", true, {'w', 'r'}, true},
      {"reward then reply, later", false, {'w', 'r'}, true},
      {"reply alone (failed)", true, {'r'}, false},
      {"two rewards, one reply", false, {'w', 'w', 'r'}, true},
      {"reply, then a late reward and a second reply", false, {'r', 'w', 'r'}, true},
  };
  for (const Case& c : cases) {
    GarageWorld g(kTable);
    g.manager->Init();
    auto answer = [&c](garagetest::AdRequest& r) {
      for (char a : c.answers) (a == 'w' ? r.reward : r.reply)();
    };
    if (c.atOnce) g.answerAtOnce = answer;
    g.StepOnAdPad(11);
    g.runner.Frames(70);
    ASSERT_EQ(g.adRequests.size(), 1u) << c.name;
    EXPECT_FALSE(g.adRequests[0].giant) << c.name;
    EXPECT_EQ(g.adRequests[0].level, 1) << c.name;
    if (!c.atOnce) answer(g.adRequests[0]);
    g.runner.Frame();
    GarageItem& item = *g.parts[11].item;
    EXPECT_EQ(item.garageItemData.state == GarageItemState::Finished, c.built) << c.name;
    EXPECT_EQ(g.parts[11].Shown(), c.built ? "finished" : "build") << c.name;
    EXPECT_FALSE(item.crAdPay.IsRunning()) << c.name;
    EXPECT_EQ(g.Records("path_main").size(), c.built ? 1u : 0u) << c.name;
    EXPECT_EQ(g.Records("shop_click_record").size(), c.built ? 1u : 0u) << c.name;
    if (c.built) {
      EXPECT_EQ(g.Records("shop_click_record")[0].values.at("unlock_type"), "1") << c.name;
      EXPECT_EQ(g.SavedRecord(11).at("IsBuildFinished"), true) << c.name;
    } else {
      // Nothing paid: stepping off fills the ring again and a new stay asks again.
      g.StepOffAdPad(11);
      EXPECT_FLOAT_EQ(g.parts[11].AdRing(), 360.0f) << c.name;
      g.StepOnAdPad(11);
      g.runner.Frames(70);
      EXPECT_EQ(g.adRequests.size(), 2u) << c.name;
    }
  }
}

}  // namespace
