// Blocks, body parts, the host's branch tree and the collapse rule working together in a scene.
#include <gtest/gtest.h>

#include "GiantScene.h"
#include "destruction/DamageTrigger.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/LogCapture.h"

using namespace giant_test;
using engine::testing::LogCapture;
using Strings = std::vector<std::string>;

namespace {

// Fills every cell of a part's box, so a part's block count is the product of its sizes.
bool All(int, int, int) { return true; }

}  // namespace

TEST(BlockDestruction, BreakThatCutsNothingDropsOnlyTheBrokenBlock) {
  GiantScene g;
  auto* torso = g.AddPart({"Torso", {2, 2, 1}, {}, All});
  g.Branch(torso);
  g.Start();
  ASSERT_TRUE(g.host->Valid);
  EXPECT_EQ(g.host->InitBlockChildCount(), 4);
  // Half of the four blocks: the collapse target in these tests is half the total unless
  // targetHPRatio is changed.
  EXPECT_EQ(g.rule->targetBlockCount, 2);

  // Without this corner the other three blocks still touch each other and slice 0 is still
  // occupied, so nothing is cut off.
  BlockDestructionChild* block = g.At(torso, {1, 1, 0});
  block->ReceiveDamage(0.5f);
  EXPECT_FALSE(block->Destroyed) << "half the health";
  EXPECT_TRUE(g.TakeLog().empty());
  block->ReceiveDamage(0.5f);

  // TakeLog also empties the log, so each expected list holds just the events since the previous
  // call.
  EXPECT_EQ(g.TakeLog(), (Strings{"count 1,0", "progress"}));
  EXPECT_TRUE(block->Destroyed);
  EXPECT_FALSE(torso->HasFullSeperation());
  EXPECT_EQ(g.At(torso, {1, 1, 0}), nullptr) << "its cell is cleared";
  EXPECT_EQ(block->transform().parent(), g.logic->LimbBreakawayRootBlock.get());
  EXPECT_EQ(block->gameObject().layer(), ProjectLayers::GiantBreak);
  auto* body = block->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->mass(), 10);
  EXPECT_EQ(body->sleepThreshold(), 10);
  EXPECT_EQ(block->CachedRenderer()->sharedMaterial(), g.brokenMaterial);
  EXPECT_EQ(g.rule->GetCurrentRemoveBlockCount(), 1);
  // One block removed out of a target of two. The ratio is measured against the target, not
  // against all four blocks.
  EXPECT_FLOAT_EQ(g.rule->GetLoseHPRatio(), 0.5f);

  const float y = block->transform().position().y;
  g.runner.Frames(10, 0.02);
  EXPECT_LT(block->transform().position().y, y) << "the broken block falls";
  block->ReceiveDamage(5);
  EXPECT_TRUE(g.TakeLog().empty()) << "a fallen block breaks once";
}

// Once the level's services and play logic are gone, a block still breaks and falls, with the
// no-level answers: under the scene root, on its own layer and material, counted by no giant.
TEST(BlockDestruction, BlockBreaksWithoutALevelAfterItsServicesAreGone) {
  GiantScene g;
  auto* torso = g.AddPart({"Torso", {2, 2, 1}, {}, All});
  g.Branch(torso);
  g.Start();
  engine::Destroy(g.services);
  engine::Destroy(&g.play->gameObject());
  // Destruction takes effect with the frame; without it the block could still find the level's
  // objects.
  g.runner.Frame(0.02);

  BlockDestructionChild* block = g.At(torso, {1, 1, 0});
  block->ReceiveDamage(1);
  EXPECT_TRUE(block->Destroyed);
  EXPECT_EQ(g.TakeLog(), Strings{}) << "no giant counts it";
  EXPECT_EQ(block->transform().parent(), nullptr);
  EXPECT_EQ(block->gameObject().layer(), ProjectLayers::Giant);
  EXPECT_EQ(block->CachedRenderer()->sharedMaterial(), g.blockMaterial);
  const float y = block->transform().position().y;
  g.runner.Frames(10, 0.02);
  EXPECT_LT(block->transform().position().y, y);
}

// A{B{D}, C}: a cut through A carries D (under B), then B and C (under A), each raising
// OnBreakNotify before OnBreak, before A reports its own cut and the broken block counts.
TEST(BlockDestruction, CutCarriesHangingPartsDepthFirst) {
  // Along x, C covers -3 to -1, A 0 to 1, B 2 to 4 and D 5 to 7. The hanging order comes from the
  // Branch calls below.
  GiantScene g;
  auto* a = g.AddPart({"A", {2, 1, 1}, {}, All});
  auto* b = g.AddPart({"B", {3, 1, 1}, {2, 0, 0}, All});
  auto* c = g.AddPart({"C", {3, 1, 1}, {-3, 0, 0}, All});
  auto* d = g.AddPart({"D", {3, 1, 1}, {5, 0, 0}, All});
  g.Branch(a, {b, c});
  g.Branch(b, {d});
  g.Branch(c);
  g.Branch(d);
  g.Start();
  ASSERT_TRUE(g.host->Valid);

  // This empties A's slice 0, so its remaining block at (1, 0, 0) has nothing to hold on to and is
  // cut off.
  g.At(a, {0, 0, 0})->ReceiveDamage(1);
  EXPECT_EQ(g.TakeLog(), (Strings{"count 1,0", "progress",  // A's other block, cut off
                                  "OnBreakNotify D", "OnBreak D", "OnBreakNotify B", "OnBreak B",
                                  "OnBreakNotify C", "OnBreak C", "OnBreakNotify Giant",  // A is the root part
                                  "count 1,0", "progress"}));
  EXPECT_TRUE(a->HasFullSeperation());
  // Each carried part is parented to the part it hung from, so D moves with B, and B and C move
  // with A.
  EXPECT_EQ(d->transform().parent(), &b->transform());
  EXPECT_EQ(b->transform().parent(), &a->transform());
  EXPECT_EQ(c->transform().parent(), &a->transform());
  EXPECT_FALSE(b->Destroyed) << "carried along, still breakable";
  EXPECT_EQ(b->GetBlockCount(), 3);

  // The carried part's own blocks still break; a second cut of A detaches nothing new.
  g.At(b, {1, 0, 0})->ReceiveDamage(1);
  // The first count is B's tip block, cut off by the loss of the middle one, and the second is the
  // broken block itself. D hangs from B but was already carried, so no OnBreak is raised for it
  // again.
  EXPECT_EQ(g.TakeLog(), (Strings{"count 1,0", "progress", "OnBreakNotify B", "count 1,0", "progress"}));
}

TEST(BlockDestruction, DisintegratingHostDropsTheHangingPartsAsLooseBodies) {
  GiantScene g;
  g.host->Disintegrate = true;
  // The target becomes all 1 + 3 + 2 = 6 blocks, so only the very last count can reach it.
  g.rule->targetHPRatio = 1;  // no collapse in the middle
  auto* a = g.AddPart({"A", {1, 1, 1}, {}, All});
  auto* b = g.AddPart({"B", {3, 1, 1}, {1, 0, 0}, All});
  auto* c = g.AddPart({"C", {2, 1, 1}, {-2, 0, 0}, All});
  g.Branch(a, {b, c});
  g.Branch(b);
  g.Branch(c);
  g.Start();

  g.At(a, {0, 0, 0})->ReceiveDamage(1);
  // The last block reaches the target (every block): the collapse finds the root part empty.
  EXPECT_EQ(g.TakeLog(), (Strings{"count 3,0", "progress", "OnBreakNotify B", "OnBreak B", "count 2,0", "progress",
                                  "OnBreakNotify C", "OnBreak C", "OnBreakNotify Giant", "count 1,0", "count 0,0",
                                  "progress", "OnBreakNotify Giant", "OnBreak Giant", "progress"}));
  // Unlike a carried part, a disintegrated one is marked destroyed, hangs under the limb root with
  // a body of its own, and has no standing blocks left.
  EXPECT_TRUE(b->Destroyed);
  EXPECT_EQ(b->transform().parent(), g.logic->LimbBreakawayRootParent.get());
  EXPECT_NE(b->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(b->GetBlockCount(), 0);
}

TEST(BlockDestruction, LoopBelowTheStartFailsValidationAndNothingIsCarried) {
  GiantScene g;
  auto* a = g.AddPart({"A", {1, 1, 1}, {}, All});
  auto* b = g.AddPart({"B", {1, 1, 1}, {1, 0, 0}, All});
  auto* c = g.AddPart({"C", {1, 1, 1}, {2, 0, 0}, All});
  g.Branch(a, {b});
  g.Branch(b, {c});
  g.Branch(c, {b});  // B and C loop without passing through A
  // With a target of all three blocks, breaking one cannot start a collapse that would muddy the
  // log.
  g.rule->targetHPRatio = 1;
  g.Start();
  EXPECT_FALSE(g.host->Valid);
  EXPECT_FALSE(g.host->CheckValidity(true));

  // A's only block goes, which is a full cut, yet B hears nothing: an invalid tree is not walked,
  // so the loop between B and C cannot trap the walk.
  g.At(a, {0, 0, 0})->ReceiveDamage(1);
  EXPECT_EQ(g.TakeLog(), (Strings{"OnBreakNotify Giant", "count 1,0", "progress"}));
  EXPECT_EQ(b->transform().parent(), &g.root->transform()) << "nothing carried";
}

TEST(BlockDestruction, ValidationDropsUnregisteredFieldsAndReportsSharedChildren) {
  GiantScene g;
  auto* a = g.AddPart({"A", {1, 1, 1}, {}, All});
  auto* b = g.AddPart({"B", {1, 1, 1}, {1, 0, 0}, All});
  auto* c = g.AddPart({"C", {1, 1, 1}, {2, 0, 0}, All});
  g.Branch(a, {b, c});
  g.Branch(b, {c});
  g.Branch(c);
  // Two kinds of stale data: here a child id that no part owns, appended to A's branch.
  g.host->ChildrenIds[0] += "|00000000-0000-4000-8000-000000000000";
  // And here a whole branch whose own id is unknown, although the child it names, A, is
  // registered.
  g.host->ChildrenIds.push_back("11111111-1111-4111-8111-111111111111|" + a->ID);
  {
    // Captures only the start-up validation, which must stay quiet about C. The second capture
    // below covers the explicit call with logging on.
    LogCapture cap;
    g.Start();
    EXPECT_FALSE(cap.Contains("multiple parents")) << "only with log";
  }
  EXPECT_TRUE(g.host->Valid);
  // Just the two stale entries are gone. C stays listed under both A and B, since a shared child
  // is reported but does not make the tree invalid.
  EXPECT_EQ(g.host->ChildrenIds, (Strings{a->ID + "|" + b->ID + "|" + c->ID, b->ID + "|" + c->ID, c->ID}));
  // An end branch is a string with nothing after the part's own id, as C's is.
  EXPECT_TRUE(g.host->IsEndBranch(c));
  EXPECT_FALSE(g.host->IsEndBranch(a));
  LogCapture cap;
  EXPECT_TRUE(g.host->CheckValidity(true));
  EXPECT_TRUE(cap.Contains("C has been found under multiple parents"));
}

// 6 blocks, target 3. The third removed block collapses the giant inside its own count report:
// the root part's report runs (and raises progress) before the outer report raises it.
TEST(BlockDestruction, CountRuleCollapsesOnceWithTheNestedReportFirst) {
  GiantScene g;
  auto* torso = g.AddPart({"Torso", {3, 2, 1}, {}, All});
  auto* arm = g.AddPart({"Arm", {2, 1, 1}, {3, 0, 0}, All});
  g.Branch(torso, {arm});
  g.Branch(arm);
  g.Start();
  // The torso has 3 * 2 = 6 blocks and the arm 2, so 8 in all with a target of 4.
  EXPECT_EQ(g.rule->targetBlockCount, 4);
  g.At(torso, {2, 1, 0})->ReceiveDamage(1);
  g.At(torso, {1, 1, 0})->ReceiveDamage(1);
  g.At(arm, {1, 0, 0})->ReceiveDamage(1);  // the arm's tip: its last slice is lost, a cut
  // Drops the events of the first three breaks. Three of four are counted now, so the next block
  // is the one that tips it.
  g.TakeLog();
  EXPECT_FALSE(g.rule->IsConditionPassed());

  // Slice 0 still holds (0, 0, 0), so this is no cut: the collapse comes purely from the count
  // reaching 4.
  g.At(torso, {0, 1, 0})->ReceiveDamage(1);
  EXPECT_EQ(g.TakeLog(), (Strings{"count 1,0", "OnBreakNotify Arm", "OnBreak Arm",  // carried along first
                                  "count 3,0", "progress", "OnBreakNotify Giant", "OnBreak Giant", "progress"}));
  EXPECT_TRUE(g.rule->IsConditionPassed());
  // 3 + 1 removed blocks plus the 3 the torso had left. The arm's remaining block is not in the
  // sum, because a carried part keeps its blocks standing.
  EXPECT_EQ(g.rule->GetCurrentRemoveBlockCount(), 7) << "counters keep counting past the target";
  EXPECT_TRUE(torso->Destroyed);
  EXPECT_EQ(arm->transform().parent(), &torso->transform());
  EXPECT_TRUE(g.audio->glassSequencePlayed);
  EXPECT_FLOAT_EQ(g.audio->glassSequenceTimer, 10);

  // The arm's last block still breaks and is counted, but no OnBreak Giant follows: the rule has
  // already passed.
  g.At(arm, {0, 0, 0})->ReceiveDamage(1);
  EXPECT_EQ(g.TakeLog(), (Strings{"OnBreakNotify Arm", "count 1,0", "progress"})) << "no second collapse";
}

TEST(BlockDestruction, PartConditionCollapsesWhenEveryListedPartHasBroken) {
  GiantScene g;
  // The target is all 4 blocks, so the two leg blocks can't trigger the count rule and only the
  // part condition can collapse the giant.
  g.rule->targetHPRatio = 1;
  auto* torso = g.AddPart({"Torso", {2, 1, 1}, {}, All});
  auto* left = g.AddPart({"LegL", {1, 1, 1}, {0, -1, 0}, All});
  auto* right = g.AddPart({"LegR", {1, 1, 1}, {1, -1, 0}, All});
  g.Branch(torso, {left, right});
  g.Branch(left);
  g.Branch(right);
  Korvane::BlockDestructionCondition legs;
  legs.Parents = {left, right, left};  // a part listed twice still lets the condition be met
  g.rule->DestructionConditions.push_back(legs);
  g.Start();

  g.At(left, {0, 0, 0})->ReceiveDamage(1);
  EXPECT_FALSE(g.rule->IsConditionPassed());
  // States runs parallel to Parents. The one break of the left leg sets both of its entries, 0 and
  // 2, while the right leg's entry 1 is still open.
  EXPECT_EQ(g.rule->DestructionConditions[0].States, (std::vector<bool>{true, false, true}));
  g.At(right, {0, 0, 0})->ReceiveDamage(1);
  EXPECT_TRUE(g.rule->IsConditionPassed());
  EXPECT_TRUE(torso->Destroyed);
  const Strings log = g.TakeLog();
  // The doubled entry and the second leg's break together must still give a single collapse.
  EXPECT_EQ(std::count(log.begin(), log.end(), "OnBreak Giant"), 1);
}

TEST(BlockDestruction, ProgressStaysFiniteForATargetOfZero) {
  GiantScene g;
  auto* torso = g.AddPart({"Torso", {1, 1, 1}, {}, All});
  g.Branch(torso);
  g.Start();
  // Half of a single block comes to 0 as a whole number, which would make the ratio a division by
  // zero.
  EXPECT_EQ(g.rule->targetBlockCount, 0);
  // With a zero target the ratio is a plain 0 before any block is lost and a plain 1 after, never
  // NaN or infinity.
  EXPECT_EQ(g.rule->GetLoseHPRatio(), 0.0f);
  g.At(torso, {0, 0, 0})->ReceiveDamage(1);
  EXPECT_EQ(g.rule->GetLoseHPRatio(), 1.0f);
  EXPECT_EQ(g.rule->GetStartScoreProgress(), 0.0f) << "no weak-point blocks";
  EXPECT_EQ(g.play->GetGiantLoseHPRatio(), 1.0f);
}

TEST(BlockDestruction, NonDestructiblePartNeverSeparates) {
  GiantScene g;
  // Keeps the count rule out of the way: the target is all 3 blocks and just one is broken.
  g.rule->targetHPRatio = 1;
  auto* torso = g.AddPart({"Torso", {3, 1, 1}, {}, All});
  torso->Destructible = false;
  g.Branch(torso);
  g.Start();
  // Losing slice 0 would cut the other two blocks off a destructible part. Here the log shows one
  // counted block and no OnBreakNotify.
  g.At(torso, {0, 0, 0})->ReceiveDamage(1);
  EXPECT_EQ(g.TakeLog(), (Strings{"count 1,0", "progress"}));
  EXPECT_FALSE(g.At(torso, {1, 0, 0})->Destroyed);
}

TEST(BlockDestruction, DamageTriggerHitsWhatItTouches) {
  GiantScene g;
  auto* torso = g.AddPart({"Torso", {2, 1, 1}, {}, All});
  g.Branch(torso);
  g.Start();
  auto* trigger = GameObject::Create("Car")->AddComponent<Quillmoor::Global::DamageTrigger>();
  trigger->Damage = 0.4f;
  BlockDestructionChild* block = g.At(torso, {1, 0, 0});
  // The callback is called directly, so the test needs no physics step and no real overlap.
  trigger->OnTriggerEnter(*block->GetComponent<engine::BoxCollider>());
  EXPECT_FLOAT_EQ(block->Health, 0.6f);
  LogCapture cap;
  // A collider on an object without a block must be passed over without an error in the log.
  trigger->OnTriggerEnter(*GameObject::Create("Road")->AddComponent<engine::BoxCollider>());  // nothing damageable
  EXPECT_FLOAT_EQ(block->Health, 0.6f);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);
  trigger->OnTriggerEnter(*block->GetComponent<engine::BoxCollider>());
  trigger->OnTriggerEnter(*block->GetComponent<engine::BoxCollider>());
  EXPECT_TRUE(block->Destroyed) << "each entry deals the damage again: 0.6 - 0.4 - 0.4";
}

// Damaged or doubled authored data is refused at load with a line each, and the giant plays on.
TEST(BlockDestruction, APartWithSidesWhoseProductWrapsHasNoGridAndStartsNothingElseWrong) {
  GiantScene g;
  auto* torso = g.AddPart({"Torso", {2, 1, 1}, {}, All});
  auto* arm = g.AddPart({"Arm", {1, 1, 1}, {3, 0, 0}, All});
  // Each side fits an int, but the product is 2^63, one more than a signed 64-bit integer can
  // hold, so the size has to be refused before it is used to count cells.
  arm->ArraySizes = {1 << 21, 1 << 21, 1 << 21};
  g.Branch(torso, {arm});
  g.Branch(arm);
  LogCapture cap;
  g.Start();
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "\"Arm\": unusable grid size 2097152"));
  EXPECT_FALSE(arm->HasGrid());
  // Only the torso's two blocks are counted; the refused arm adds nothing.
  EXPECT_EQ(g.host->InitBlockChildCount(), 2);
  // Emptying slice 0 cuts the torso's other block off, which shows that the good part still
  // separates as usual beside the bad one.
  g.At(torso, {0, 0, 0})->ReceiveDamage(1);
  EXPECT_TRUE(torso->HasFullSeperation());
}

TEST(BlockDestruction, ABlockListedInTwoPartsBelongsToTheFirstOnly) {
  GiantScene g;
  auto* torso = g.AddPart({"Torso", {2, 1, 1}, {}, All});
  auto* arm = g.AddPart({"Arm", {2, 1, 1}, {3, 0, 0}, All});
  BlockDestructionChild* shared = torso->SerializedArray[1].get();  // cell (1, 0, 0)
  arm->SerializedArray[0] = shared;  // the arm lists the torso's tip block as its own first cell
  // The torso is registered before the arm, so it claims the shared block and the arm has to give
  // it up.
  g.Branch(torso);
  g.Branch(arm);
  LogCapture cap;
  g.Start();
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "already belongs to part \"Giant\"; left out of this part"));
  // The arm's cell is left empty and the arm keeps only its second block, so the total is 2 + 1 =
  // 3 and not 4.
  EXPECT_EQ(arm->ChildBlockAt({0, 0, 0}), nullptr);
  EXPECT_EQ(arm->GetBlockCount(), 1);
  EXPECT_EQ(g.host->InitBlockChildCount(), 3) << "the shared block counts once";

  // The break goes to the torso, the block's one owner. The arm's count stays as it was because it
  // never held the block.
  shared->ReceiveDamage(1);
  EXPECT_TRUE(shared->Destroyed);
  EXPECT_EQ(arm->GetBlockCount(), 1) << "no part holds the fallen block as standing";
}

TEST(BlockDestruction, AHostWithAnEmptyRegistryStillBindsItsCollapseRule) {
  GiantScene g;
  g.Start();
  // Called directly because there are no blocks to break. The rule's counter can move only if
  // Start() linked it to the host even with no parts registered.
  g.host->UpdateBlockCountRemove(1, 0);
  EXPECT_EQ(g.rule->GetCurrentRemoveBlockCount(), 1);
}
