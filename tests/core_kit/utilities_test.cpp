/*
 * Checks the kit's static helpers: hash combining, id texts, byte order, stepping an enumerator,
 * container shortcuts, and walks and changes on the transform tree. The first tests work on plain
 * values. The others share a fixture that builds one small tree with an inactive branch. The
 * search tests put Marker components with chosen ids on it, so the ids returned show which objects
 * a search visited and in what order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/kit/LinqExtensions.h"
#include "core/kit/RZUtilitiesExt.h"
#include "core/kit/TransformExtension.h"
#include "core/kit/TransformReset.h"
#include "core/kit/TransformUtils.h"
#include "engine/core/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using Korvane::LinqExtensions;
using Korvane::RZUtilitiesExt;
using Korvane::TransformExtension;
using Korvane::TransformUtils;

struct Marker : engine::Component {
  int id = 0;
};
// Never attached to an object here, so a search for it has to come back null.
struct Other : engine::Component {};

TEST(RZUtilitiesHashes, CombineAndAccumulateWrapLike32BitSigned) {
  // 17 is the starting value, returned as it is when there is nothing to combine.
  EXPECT_EQ(RZUtilitiesExt::CombineHashCodes({}), 17);
  const std::vector<std::optional<int32_t>> withNone{std::nullopt, 5};
  const std::vector<std::optional<int32_t>> justFive{5};
  // A missing value is skipped, not hashed as 0. As a 0 it would cost one more multiplication and
  // give 17 * 31 * 31 + 5 = 16342 in place of 532.
  EXPECT_EQ(RZUtilitiesExt::CombineHashCodes(withNone), RZUtilitiesExt::CombineHashCodes(justFive));
  EXPECT_EQ(RZUtilitiesExt::CombineHashCodes(justFive), 17 * 31 + 5);

  // The extreme values overflow 32 bits on the way, so both functions must wrap alike to agree.
  const int32_t pairs[][2] = {{1, 2}, {-7, 11}, {INT_MAX, INT_MAX}, {INT_MIN, -1}, {123456789, INT_MIN}};
  for (const auto& p : pairs) {
    const std::vector<std::optional<int32_t>> two{p[0], p[1]};
    EXPECT_EQ(RZUtilitiesExt::CombineHashValues(p[0], p[1]), RZUtilitiesExt::CombineHashCodes(two))
        << p[0] << ", " << p[1];
  }
  // The second argument is multiplied and the first added: 2 * 31 + 3 = 65. The other way round
  // would give 95.
  EXPECT_EQ(RZUtilitiesExt::AccumulateHash(3, 2), 65);
  // Computed unsigned because signed overflow is undefined in C++. The product wraps to
  // 0x7FFFFFE1.
  EXPECT_EQ(RZUtilitiesExt::AccumulateHash(0, INT_MAX), static_cast<int32_t>(0x7FFFFFFFu * 31u));
}

TEST(RZUtilitiesIds, GeneratedIdsAreDistinctLowerCaseGuidTexts) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    std::string id = RZUtilitiesExt::GenerateUniqueID();
    // Fatal on failure, since the loop below relies on the length for its dash positions, which
    // cut the text into 8-4-4-4-12.
    ASSERT_EQ(id.size(), 36u) << id;
    for (size_t k = 0; k < id.size(); ++k) {
      if (k == 8 || k == 13 || k == 18 || k == 23)
        EXPECT_EQ(id[k], '-') << id;
      else
        EXPECT_TRUE((id[k] >= '0' && id[k] <= '9') || (id[k] >= 'a' && id[k] <= 'f')) << id;
    }
    seen.insert(id);
  }
  // The set drops repeats, so a smaller size means that some id came twice.
  EXPECT_EQ(seen.size(), 50u);
}

TEST(RZUtilitiesBytes, SwapEndianReversesEachWholeGroupOfFour) {
  std::vector<uint8_t> eight{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_TRUE(RZUtilitiesExt::SwapEndian4Byte(eight));
  EXPECT_EQ(eight, (std::vector<uint8_t>{4, 3, 2, 1, 8, 7, 6, 5}));

  engine::testing::LogCapture cap;
  std::vector<uint8_t> six{1, 2, 3, 4, 5, 6};
  EXPECT_FALSE(RZUtilitiesExt::SwapEndian4Byte(six));
  // A false result does not mean an untouched buffer: the whole group is already reversed and only
  // the two bytes left over stay as they were.
  EXPECT_EQ(six, (std::vector<uint8_t>{4, 3, 2, 1, 5, 6}));
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "not a multiple of 4"));

  int32_t value = 0x01020304;
  RZUtilitiesExt::SwapEndian4Byte(value);
  EXPECT_EQ(value, 0x04030201);
  // Negative on purpose. If the sign bit were carried along when the top byte moves down, the
  // result would be 0xFFFFFF80 and not 0x01000080.
  value = static_cast<int32_t>(0x80000001u);
  RZUtilitiesExt::SwapEndian4Byte(value);
  EXPECT_EQ(value, 0x01000080);
}

TEST(RZUtilitiesEnumerator, StepClearsTheHolderAtTheEnd) {
  // Answers true as many times as left says, then false.
  struct Countdown {
    int left;
    bool MoveNext() { return left-- > 0; }
  };
  auto e = std::make_unique<Countdown>(Countdown{2});
  RZUtilitiesExt::MoveNext(e);
  RZUtilitiesExt::MoveNext(e);
  EXPECT_NE(e, nullptr);
  // left has gone from 2 to 0 in two true steps. This third one answers false, and that is what
  // empties the holder.
  RZUtilitiesExt::MoveNext(e);
  EXPECT_EQ(e, nullptr);
  RZUtilitiesExt::MoveNext(e);  // a cleared holder is left alone
  // An optional works as a holder too, and with 0 steps left the first call already clears it.
  std::optional<Countdown> o = Countdown{0};
  RZUtilitiesExt::MoveNext(o);
  EXPECT_FALSE(o.has_value());
}

TEST(LinqExtensionsTest, NullOrEmptyAndAddRange) {
  std::vector<int> empty;
  std::vector<int> some{1};
  const std::vector<int>* none = nullptr;
  EXPECT_TRUE(LinqExtensions::IsNullOrEmpty(none));
  EXPECT_TRUE(LinqExtensions::IsNullOrEmpty(&empty));
  EXPECT_FALSE(LinqExtensions::IsNullOrEmpty(&some));
  EXPECT_TRUE(LinqExtensions::IsNullOrEmpty(std::optional<std::vector<int>>()));
  EXPECT_TRUE(LinqExtensions::IsNullOrEmpty(std::shared_ptr<std::vector<int>>()));

  std::unordered_set<int> set{1};
  // The 1 already in the set and the repeated 2 are simply absorbed.
  LinqExtensions::AddRange(set, std::vector<int>{1, 2, 3, 2});
  EXPECT_EQ(set, (std::unordered_set<int>{1, 2, 3}));
}

// A -> B -> C, and A -> D (inactive) -> E.
class Hierarchy : public ::testing::Test {
 protected:
  void SetUp() override {
    a = &GameObject::Create("A")->transform();
    b = Child(*a, "B");
    c = Child(*b, "C");
    d = Child(*a, "D");
    e = Child(*d, "E");
    // Switched off by its own flag, while E is only below an inactive parent. The searches treat
    // such objects differently, so both kinds are needed.
    d->gameObject().SetActive(false);
  }
  // Children keep the order in which they are attached, so B comes before D under A. Several
  // expectations rely on that.
  static Transform* Child(Transform& parent, const std::string& name) {
    Transform* t = &GameObject::Create(name)->transform();
    t->SetParent(&parent);
    return t;
  }
  // Adds a new component on each call, so marking an object twice gives it two markers.
  static Marker* Mark(Transform& t, int id) {
    auto* m = t.gameObject().AddComponent<Marker>();
    m->id = id;
    return m;
  }
  // Keeps the order of the list, so comparing ids also checks the order of the search.
  static std::vector<int> Ids(const std::vector<Marker*>& list) {
    std::vector<int> ids;
    for (Marker* m : list) ids.push_back(m->id);
    return ids;
  }

  engine::testing::Runner runner;
  Transform *a, *b, *c, *d, *e;
};

TEST_F(Hierarchy, PathNamesCountsAndWalks) {
  EXPECT_EQ(TransformExtension::GetFullPathName(nullptr), "[null]");
  EXPECT_EQ(TransformExtension::GetFullPathName(c), "A/B/C");
  EXPECT_EQ(TransformExtension::GetFullPathName(a), "A");
  // The count includes the starting object and the inactive branch: A to E make 5, and the leaf C
  // alone makes 1.
  EXPECT_EQ(TransformUtils::GetChildCountRec(*a), 5);
  EXPECT_EQ(TransformUtils::GetChildCountRec(*c), 1);

  std::vector<std::string> up;
  TransformUtils::DoForAllParents(*c, [&](Transform& t) { up.push_back(t.gameObject().name()); });
  EXPECT_EQ(up, (std::vector<std::string>{"C", "B", "A"}));
  std::vector<std::string> down;
  TransformUtils::DoForAllChildren(*a, [&](Transform& t) { down.push_back(t.gameObject().name()); });
  // Children come before their parent: C before B, E before D. A itself is not visited, unlike in
  // the upward walk, which begins with its starting object.
  EXPECT_EQ(down, (std::vector<std::string>{"C", "B", "E", "D"}));
}

TEST_F(Hierarchy, SearchesUpTheParents) {
  Mark(*a, 1);
  Mark(*b, 2);
  EXPECT_EQ(TransformUtils::GetParent<Marker>(*c)->id, 2);
  // The search begins at the object itself, so B finds its own marker. The SkipSelf form passes
  // over it to A's.
  EXPECT_EQ(TransformUtils::GetParent<Marker>(*b)->id, 2);
  EXPECT_EQ(TransformUtils::GetParentSkipSelf<Marker>(*b)->id, 1);
  // Goes on past B's 2 to the marker nearest the root.
  EXPECT_EQ(TransformUtils::GetOutmostParent<Marker>(*c)->id, 1);
  EXPECT_EQ(Ids(TransformUtils::GetParents<Marker>(*c)), (std::vector<int>{2, 1}));
  EXPECT_EQ(TransformUtils::GetParentSkipSelf<Marker>(*a), nullptr);
  EXPECT_EQ(TransformExtension::GetComponentInParents<Other>(*c), nullptr);
}

TEST_F(Hierarchy, SearchesDownTheChildren) {
  Mark(*b, 2);
  Mark(*c, 3);
  Mark(*d, 4);
  Mark(*e, 5);
  EXPECT_EQ(TransformUtils::GetChildComponent<Marker>(*a)->id, 2);
  // With a name, only the child so called is considered. D is found although it is inactive.
  EXPECT_EQ(TransformUtils::GetChildComponent<Marker>(*a, "D")->id, 4);
  EXPECT_EQ(TransformUtils::GetChildComponentAE<Marker>(*a, "C"), nullptr);  // not a direct child
  EXPECT_EQ(TransformUtils::GetChildComponentRec<Marker>(*a, "C")->id, 3);
  EXPECT_EQ(TransformUtils::GetChildComponentRec<Marker>(*a, "E")->id, 5);  // inactive included

  std::function<bool(Marker&)> odd = [](Marker& m) { return m.id % 2 == 1; };
  EXPECT_EQ(Ids(TransformUtils::GetChildComponentsRec<Marker>(*a, odd)), (std::vector<int>{3, 5}));
  // Without a predicate this form just returns nothing, while the form that fills a list also logs
  // an error.
  EXPECT_TRUE(TransformUtils::GetChildComponentsRec<Marker>(*a, nullptr).empty());

  // Not a standard container: the helper only needs something with an Add method.
  struct AddList {
    std::vector<Marker*> items;
    void Add(Marker* m) { items.push_back(m); }
  } list;
  TransformUtils::GetChildComponentsRec<Marker>(*a, list, odd);
  EXPECT_EQ(Ids(list.items), (std::vector<int>{3, 5}));
  engine::testing::LogCapture cap;
  TransformUtils::GetChildComponentsRec<Marker>(*a, list, {});
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "a predicate is required"));
  // The refused call leaves the two earlier items as they were.
  EXPECT_EQ(list.items.size(), 2u);
}

TEST_F(Hierarchy, ComponentsInChildrenSkipBelowInactiveObjects) {
  Mark(*a, 1);
  Mark(*a, 10);
  Mark(*b, 2);
  Mark(*c, 3);
  Mark(*d, 4);
  Mark(*e, 5);
  // Both markers on A are reported. The inactive D is left out, and so is E below it.
  EXPECT_EQ(Ids(TransformUtils::GetComponentsInChildrenIgnoreParentInactive<Marker>(*a)),
            (std::vector<int>{1, 10, 2, 3}));
  // The inactive first-level child is visited, but not what lies below it.
  Transform* f = Child(*b, "F");
  Mark(*f, 6);
  f->gameObject().SetActive(false);
  // D is inactive but a direct child of A, and its 4 and E's 5 are both reported. F is inactive
  // one level deeper, under B, and its 6 is left out.
  EXPECT_EQ(Ids(TransformUtils::GetComponentsInChildrenIncludingInactive<Marker>(*a)),
            (std::vector<int>{1, 10, 2, 3, 4, 5}));
}

TEST_F(Hierarchy, SingleComponentSearchStopsAtAnObjectWithSeveral) {
  Marker* on = nullptr;
  EXPECT_FALSE(TransformUtils::TryGetSingleComponent<Marker>(*a, on));
  Mark(*c, 3);
  EXPECT_EQ(TransformUtils::GetTopmostSingleComponentInChildren<Marker>(*a)->id, 3);

  Mark(*a, 1);
  Mark(*a, 2);
  // True with a null result means that the object has several markers, so a caller must check the
  // pointer as well as the answer.
  EXPECT_TRUE(TransformUtils::TryGetSingleComponent<Marker>(*a, on));
  EXPECT_EQ(on, nullptr);
  // The search ends at A, which has two markers, and does not go on to the single one on C.
  EXPECT_EQ(TransformUtils::GetTopmostSingleComponentInChildren<Marker>(*a), nullptr);
}

TEST_F(Hierarchy, AccessFindsOrCreates) {
  Marker* made = TransformUtils::AccessComponent<Marker>(*b);
  EXPECT_EQ(TransformUtils::AccessComponent<Marker>(*b), made);

  EXPECT_EQ(&TransformUtils::AccessChild(*a, "B"), b);
  // The parent is scaled and moved so that a child with plain defaults would show it. To keep a
  // world scale of 1 under a scale of 2, the new child needs a local scale of 0.5.
  a->set_localScale({2, 2, 2});
  a->set_position({5, 0, 0});
  Transform& fresh = TransformUtils::AccessChild(*a, "New");
  EXPECT_EQ(fresh.parent(), a);
  EXPECT_EQ(fresh.localPosition(), Vector3::zero());
  EXPECT_NEAR(fresh.lossyScale().x, 1.0f, 1e-6f);  // keeps its world scale
  EXPECT_EQ(fresh.gameObject().scene(), a->gameObject().scene());
}

TEST_F(Hierarchy, LayersAreSetThroughTheWholeSubtree) {
  TransformUtils::SetLayerRec(*a, 9);
  for (Transform* t : {a, b, c, d, e}) EXPECT_EQ(t->gameObject().layer(), 9);
}

TEST_F(Hierarchy, ResetAndReparenting) {
  Transform* target = &GameObject::Create("Target")->transform();
  target->set_position({10, 0, 0});
  c->set_localPosition({1, 2, 3});
  c->set_localScale({2, 2, 2});

  // The local values stay, so the object moves in the world, here to x = 10 + 1 = 11.
  TransformExtension::ReparentKeepLocal(*c, target);
  EXPECT_EQ(c->parent(), target);
  EXPECT_EQ(c->localPosition(), Vector3(1, 2, 3));

  // Unlike the call above, this one resets the local position and scale.
  TransformExtension::Reparent(*c, b);
  EXPECT_EQ(c->parent(), b);
  EXPECT_EQ(c->localPosition(), Vector3::zero());
  EXPECT_EQ(c->localScale(), Vector3::one());

  auto* reset = d->gameObject().AddComponent<Korvane::TransformReset>();
  // Moved after the component was added, so the zero checked below comes from the Init call.
  d->set_localPosition({4, 4, 4});
  reset->Init();
  EXPECT_EQ(d->localPosition(), Vector3::zero());
}

TEST_F(Hierarchy, ReparentChildrenKeepsOrderAndRefusesItsOwnSubtree) {
  Transform* target = &GameObject::Create("Target")->transform();
  b->set_localPosition({1, 0, 0});
  EXPECT_TRUE(TransformExtension::ReparentChildren(*a, target));
  EXPECT_EQ(a->childCount(), 0);
  ASSERT_EQ(target->childCount(), 2);
  EXPECT_EQ(target->GetChild(0), b);
  EXPECT_EQ(target->GetChild(1), d);
  EXPECT_EQ(b->localPosition(), Vector3(1, 0, 0));

  engine::testing::LogCapture cap;
  // c hangs below target by way of B, so the move would make the tree loop back into itself.
  // Moving the children to their own parent is refused as well, each with one logged error.
  EXPECT_FALSE(TransformExtension::ReparentChildren(*target, c));
  EXPECT_FALSE(TransformExtension::ReparentChildren(*target, target));
  EXPECT_EQ(target->childCount(), 2);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 2);
}

}  // namespace
