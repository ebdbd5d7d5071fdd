// A small giant damaged until it collapses; weak points; TNT crates.
#include <gtest/gtest.h>

#include <algorithm>

#include "GiantScene.h"
#include "destruction/DamageTrigger.h"
#include "destruction/UtilGiantBlockMaterialReplace.h"
#include "engine/physics/Rigidbody.h"
#include "data/GameConfigManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "play/TNTTrigger.h"

using namespace giant_test;
using Strings = std::vector<std::string>;

namespace {

// Keeps every cell of a part, so its block count is simply the product of its three sizes.
bool All(int, int, int) { return true; }

// Compares whole lines, so a search for "count 1,0" does not also pick up "count 17,0".
int Count(const Strings& log, const std::string& line) {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// A torso with a head, two arms and two legs hanging from it; 50 blocks, target 25.
struct SmallGiant : GiantScene {
  BlockDestructionParent *torso, *head, *armL, *armR, *legL, *legR;
  Quillmoor::Global::DamageTrigger* car;

  SmallGiant() {
    // The sizes give 18 blocks for the torso, 8 for the head, 4 for each arm and 8 for each leg:
    // 18 + 8 + 4 + 4 + 8 + 8 = 50.
    torso = AddPart({"Torso", {3, 3, 2}, {0, 8, 0}, All});
    head = AddPart({"Head", {2, 2, 2}, {0.5f, 11, 0}, All});
    armL = AddPart({"ArmL", {4, 1, 1}, {3, 10, 0}, All});
    armR = AddPart({"ArmR", {4, 1, 1}, {-4, 10, 0}, All});
    legL = AddPart({"LegL", {4, 2, 1}, {0, 4, 0}, All});
    legR = AddPart({"LegR", {4, 2, 1}, {2, 4, 0}, All});
    Branch(torso, {head, armL, armR, legL, legR});
    // The five limbs are leaves: each is registered as a branch with nothing hanging from it. The
    // tree has to be complete before Start().
    for (auto* p : {head, armL, armR, legL, legR}) Branch(p);
    Start();
    car = GameObject::Create("Car")->AddComponent<Quillmoor::Global::DamageTrigger>();
    car->Damage = 1;
  }
  // Damage goes through the car's trigger handler with the block's own collider, not straight to
  // the block. ASSERT_NE needs a function that returns void, and on failure it leaves only this
  // helper, so the calling test carries on.
  void Hit(BlockDestructionParent* part, Vector3Int cell) {
    BlockDestructionChild* block = At(part, cell);
    ASSERT_NE(block, nullptr);
    car->OnTriggerEnter(*block->GetComponent<engine::BoxCollider>());
  }
};

}  // namespace

TEST(GiantLevel, SmallGiantIsDamagedUntilItCollapses) {
  SmallGiant g;
  ASSERT_TRUE(g.host->Valid);
  EXPECT_EQ(g.host->InitBlockChildCount(), 50);
  EXPECT_EQ(g.rule->targetBlockCount, 25);
  int progressEvents = 0;
  // Counts notifications, not blocks: a single one can stand for many blocks, as the collapse at
  // the end shows.
  g.rule->ActionBlockCountRemove.Add([&] { ++progressEvents; });

  // Cutting an arm at its shoulder: the whole arm falls block by block; the part stays.
  g.Hit(g.armL, {0, 0, 0});
  Strings log = g.TakeLog();
  EXPECT_EQ(Count(log, "count 1,0"), 4);
  EXPECT_EQ(Count(log, "OnBreakNotify ArmL"), 1);
  EXPECT_EQ(g.armL->GetBlockCount(), 0);
  EXPECT_FALSE(g.armL->Destroyed);
  g.Hit(g.armR, {0, 0, 0});
  // The head's attached slice holds four blocks: the fourth cuts it off.
  for (Vector3Int c : {Vector3Int{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}) g.Hit(g.head, c);
  EXPECT_FALSE(g.head->HasFullSeperation());
  g.Hit(g.head, {0, 1, 1});
  EXPECT_TRUE(g.head->HasFullSeperation());
  // The leg's attached slice has only two blocks, so the second hit drops all 8. The total is now
  // 4 + 4 + 8 + 8 = 24, one short of the target.
  g.Hit(g.legL, {0, 0, 0});
  g.Hit(g.legL, {0, 1, 0});
  EXPECT_EQ(g.rule->GetCurrentRemoveBlockCount(), 24);
  EXPECT_FLOAT_EQ(g.rule->GetLoseHPRatio(), 24.0f / 25.0f);
  EXPECT_FALSE(g.rule->IsConditionPassed());
  // Throws away the lines logged so far, so the counts below belong to the collapse alone.
  g.TakeLog();

  // One more torso block: the collapse carries every still connected part along and drops the torso.
  g.Hit(g.torso, {2, 2, 1});
  log = g.TakeLog();
  EXPECT_TRUE(g.rule->IsConditionPassed());
  EXPECT_EQ(Count(log, "OnBreak Giant"), 1);
  // Parts that have already lost all their blocks get their break signal and move under the torso
  // too, just like the leg that was never hit.
  for (auto* p : {g.head, g.armL, g.armR, g.legL, g.legR}) {
    EXPECT_EQ(Count(log, "OnBreak " + p->name()), 1) << p->name();
    EXPECT_EQ(p->transform().parent(), &g.torso->transform()) << p->name();
  }
  EXPECT_EQ(Count(log, "count 17,0"), 1) << "the torso reports its standing blocks; carried parts report none";
  // 42 of the 50 blocks are counted. The 8 missing ones are the right leg's, which ride along with
  // the torso without being reported.
  EXPECT_EQ(g.rule->GetCurrentRemoveBlockCount(), 24 + 1 + 17);
  // The ratio stops at 1: 42 removed against a target of 25 would otherwise give 1.68.
  EXPECT_EQ(g.rule->GetLoseHPRatio(), 1.0f);
  // One notification for each of the 25 blocks that went singly, and a single one for the 17 torso
  // blocks together.
  EXPECT_EQ(progressEvents, 24 + 1 + 1);
  EXPECT_TRUE(g.torso->Destroyed);
  EXPECT_EQ(g.torso->transform().parent(), g.logic->LimbBreakawayRootParent.get());
  EXPECT_TRUE(g.audio->glassSequencePlayed);

  // Everything falls: the torso with its carried parts, and the loose blocks.
  const float torsoY = g.torso->transform().position().y;
  // A block of the leg that was never hit. Its world height is read before the frames run, so the
  // drop afterwards shows that it moves with the torso.
  const float legBlockY = g.At(g.legR, {3, 1, 0})->transform().position().y;
  g.runner.Frames(20, 0.02);
  EXPECT_LT(g.torso->transform().position().y, torsoY - 0.5f);
  EXPECT_LT(g.At(g.legR, {3, 1, 0})->transform().position().y, legBlockY - 0.5f) << "carried with the torso";
}

TEST(GiantLevel, WeakPointsMarkBlocksAndFeedTheStarProgress) {
  GiantScene g;
  // The services root's switches, without its start-up (no tables, no save files).
  auto* root = GameObject::Create("Services")->AddComponent<Korvane::KorvaneGameCommercializationManager>();
  root->set_enabled(false);
  root->GameConfigMgr->SetEnableGiantWeaknessBreath(true);
  g.logic->SwitchBlockMaterial = false;
  // White on the original material makes sure that the green found later comes from the marker's
  // destColor.
  g.blockMaterial->SetColor("_BreathColor", engine::Color::white());
  auto* torso = g.AddPart({"Torso", {4, 1, 1}, {}, All});
  g.Branch(torso);
  g.Start();
  // Read before a marker exists: with no weak blocks to count, the progress has to be plain 0.
  EXPECT_EQ(g.rule->GetStartScoreProgress(), 0.0f);

  GameObject* marker = GameObject::Create("WeakPoint");
  marker->transform().set_position({2.5f, 0, 0});
  // Centred at 2.5 and 1.8 wide, the box covers x 1.6 to 3.4 and so stops short of cell 1, which
  // is checked below to stay ordinary.
  marker->AddComponent<engine::BoxCollider>()->set_size({1.8f, 0.5f, 0.5f});  // cells 2 and 3
  auto* util = marker->AddComponent<UtilGiantBlockMaterialReplace>();
  util->destColor = engine::Color::green();
  // The marker is gone after the next frame, so the raw pointer must not be used from then on. The
  // Ref can still be tested and turns false once its object is destroyed.
  const engine::Ref<UtilGiantBlockMaterialReplace> utilRef(util);
  g.runner.Frame(0.02);

  EXPECT_EQ(g.rule->targetBlockCountWeakness, 2);
  BlockDestructionChild* weak = g.At(torso, {3, 0, 0});
  BlockDestructionChild* other = g.At(torso, {2, 0, 0});
  ASSERT_TRUE(weak->IsWeakness && other->IsWeakness);
  EXPECT_FALSE(g.At(torso, {1, 0, 0})->IsWeakness);
  const auto breath = weak->CachedRenderer()->sharedMaterial();
  EXPECT_EQ(breath, other->CachedRenderer()->sharedMaterial()) << "one material per marker";
  EXPECT_EQ(breath->shader(), g.logic->BreathShader);
  EXPECT_EQ(breath->GetColor("_BreathColor"), engine::Color::green());
  EXPECT_FALSE(utilRef) << "the marker removes itself";

  // Cell 3 is the free end, so nothing else falls with it. The logged pair means one block
  // removed, one of them weak, and one of two weak blocks gives a progress of 0.5. The whole log
  // is compared, so the order of the signals counts too.
  weak->ReceiveDamage(1);
  EXPECT_EQ(g.TakeLog(), (Strings{"OnBreakNotify Giant", "count 1,1", "progress"}));  // the tip: a cut
  EXPECT_FLOAT_EQ(g.rule->GetStartScoreProgress(), 0.5f);
  EXPECT_EQ(weak->CachedRenderer()->sharedMaterial(), g.blockMaterial) << "its own material back";
}

TEST(GiantLevel, TntChainSetsOffNeighboursHalfASecondApart) {
  GiantScene g;
  auto* torso = g.AddPart({"Torso", {2, 1, 1}, {0.f, 0, 0}, All});
  g.Branch(torso);
  g.rule->targetHPRatio = 1;
  g.Start();

  std::vector<TNTTrigger*> crates;
  std::vector<GameObject*> visuals;
  for (int i = 0; i < 3; ++i) {
    GameObject* crate = GameObject::Create("TNT" + std::to_string(i));
    // Each crate is built inactive and switched on only after all three are set up, so none of
    // them wakes half configured or before its neighbours exist.
    crate->SetActive(false);
    crate->set_layer(ProjectLayers::ItemInteractive);
    // The crates stand at x 1, 4 and 7 with boxes 4 wide, covering -1 to 3, 2 to 6 and 5 to 9.
    // Neighbours overlap by 1, while the first and last are 2 apart, so a chain must pass through
    // the middle crate.
    crate->transform().set_position({1.0f + 3.0f * static_cast<float>(i), 0, 0});
    auto* box = crate->AddComponent<engine::BoxCollider>();
    box->set_isTrigger(true);
    box->set_size({4, 2, 2});  // reaches the next crate only
    visuals.push_back(GameObject::Create("Visual"));
    auto* tnt = crate->AddComponent<TNTTrigger>();
    tnt->Visual = visuals.back();
    crates.push_back(tnt);
  }
  for (TNTTrigger* t : crates) t->gameObject().SetActive(true);
  g.runner.Frame(0.02);
  ASSERT_EQ(crates[1]->tntNeighbors.size(), 2u);
  ASSERT_EQ(crates[0]->tntNeighbors.size(), 1u);

  BlockDestructionChild* block = g.At(torso, {1, 0, 0});
  crates[0]->DoCastExplosion();
  EXPECT_EQ(g.rule->GetCurrentRemoveBlockCount(), 2) << "both blocks in A's box broke";
  // The visual disappears at once, but the crate object itself stays active for a while and is
  // switched off later.
  EXPECT_FALSE(visuals[0]->activeSelf());
  g.runner.Frame(0.02);
  EXPECT_GT(block->GetComponent<engine::Rigidbody>()->velocity().y, 5.0f) << "thrown almost straight up";
  crates[0]->DoCastExplosion();
  EXPECT_EQ(g.rule->GetCurrentRemoveBlockCount(), 2) << "a crate explodes once";

  // Moves the clock on by this many seconds from where it stands, not to an absolute time. Adding
  // 0.5 rounds to the nearest whole frame, so 0.4 s gives 8 frames even if the division comes out
  // slightly low.
  auto at = [&](double seconds) { g.runner.Frames(static_cast<int>(seconds / 0.05 + 0.5), 0.05); };
  at(0.4);  // 0.42 s
  EXPECT_FALSE(crates[1]->isCasted);
  at(0.1);  // 0.55 s
  EXPECT_TRUE(crates[1]->isCasted);
  // The last crate must still be waiting here: its delay runs from the middle crate's explosion,
  // not from the first one.
  EXPECT_FALSE(crates[2]->isCasted);
  at(0.5);  // 1.05 s
  EXPECT_TRUE(crates[2]->isCasted);
  EXPECT_FALSE(crates[0]->gameObject().activeSelf());
  // The middle crate has exploded but is still active, while the first has already been switched
  // off, so each crate's switch-off follows its own explosion.
  EXPECT_TRUE(crates[1]->gameObject().activeSelf());
  at(0.5);  // 1.55 s
  EXPECT_FALSE(crates[1]->gameObject().activeSelf());
  // The last crate has no unexploded neighbour left to set off, yet it is switched off in the same
  // way.
  EXPECT_FALSE(crates[2]->gameObject().activeSelf());
}
