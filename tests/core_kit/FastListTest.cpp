/*
 * Pins down a growable list, a set built along the same lines, and two pre-filled wrappers. The
 * list separates Count, the items in use, from Capacity, the slots that the indexer may reach.
 * Much of the checking concerns the slots between the two: what they hold after a removal, and
 * which operations accept them. The set is tested for refusing duplicates, and in the random test
 * it is run step by step against a plain list. The helpers build lists in exponential mode and
 * read them back as vectors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/kit/FastHashSet.h"
#include "core/kit/FastList.h"
#include "core/kit/InitializeFastList.h"
#include "core/kit/InitializeList.h"
#include "engine/testing/LogCapture.h"

using Korvane::FastHashSet;
using Korvane::FastList;
using Korvane::FastListExpandMode;

namespace {

// The 100 is the chunk size, which plays no part in exponential growth.
FastList<int> Exponential(int capacity) { return FastList<int>(capacity, FastListExpandMode::Exponential, 100); }

FastList<int> ListOf(std::vector<int> items) {
  // The capacity is exactly the number of items, so the next Add or Insert has to grow. Several
  // tests below depend on that.
  FastList<int> list = Exponential(static_cast<int>(items.size()));
  for (int v : items) list.Add(v);
  return list;
}

std::vector<int> Items(const FastList<int>& list) {
  std::vector<int> out;
  for (int k = 0; k < list.Count(); ++k) out.push_back(list[k]);
  return out;
}

// Takes the list by value, so the adds work on a copy. It records each new capacity, not each add.
std::vector<int> Capacities(FastList<int> list, int adds) {
  std::vector<int> seen;
  for (int k = 0; k < adds; ++k) {
    int before = list.Capacity();
    list.Add(k);
    if (list.Capacity() != before) seen.push_back(list.Capacity());
  }
  return seen;
}

}  // namespace

// From 0 the first step is to 1, then it doubles. The chunk case goes from 10 to 110 at the
// eleventh add and to 210 at the 111th, which is why it needs 111 adds.
TEST(FastList, GrowthFollowsTheMode) {
  EXPECT_EQ(Capacities(Exponential(0), 8), (std::vector<int>{1, 2, 4, 8}));
  EXPECT_EQ(Capacities(Exponential(64), 65), (std::vector<int>{128}));
  EXPECT_EQ(Capacities(FastList<int>(10, FastListExpandMode::ChunkSize, 100), 111),
            (std::vector<int>{110, 210}));
}

// A chunk of 0 would never make room for the second item, so the list grows by one slot, from 1 to
// 2, and logs a warning.
TEST(FastList, ChunkBelowOneStillGrows) {
  engine::testing::LogCapture log;
  FastList<int> list(1, FastListExpandMode::ChunkSize, 0);
  list.Add(1);
  list.Add(2);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Capacity(), 2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "chunk size 0"));
}

// An index up to the capacity is accepted, so slot 3 can be written while Count stays 1. Callers
// who mean the items must check against Count themselves.
TEST(FastList, IndexerIsCheckedAgainstCapacityOnly) {
  FastList<int> list = Exponential(4);
  list.Add(7);
  list[3] = 9;  // kept but not counted
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list[3], 9);
  EXPECT_THROW(list[4], std::out_of_range);
  EXPECT_THROW(list[-1], std::out_of_range);
}

// Slots past Count can still be read, so Clear has to wipe them too: the 42 in slot 5 would
// otherwise survive.
TEST(FastList, ClearEmptiesTheWholeCapacityAndKeepsIt) {
  FastList<int> list = ListOf({1, 2, 3});
  list.Reserve(6);
  list[5] = 42;
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Capacity(), 6);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(list[k], 0) << k;
}

TEST(FastList, ResetAllToDefaultKeepsTheCount) {
  FastList<std::string> list(3, FastListExpandMode::Exponential, 100);
  for (const char* s : {"a", "b", "c"}) list.Add(s);
  list.ResetAllToDefault();
  EXPECT_EQ(list.Count(), 3);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(list[k], "");
}

// The first 5 goes and the rest move down in order, unlike the swap used by PackedArray. The freed
// slot is reset, so it does not hold on to the old value.
TEST(FastList, RemoveTakesTheLowestEqualItemAndClearsTheFreedSlot) {
  FastList<int> list = ListOf({5, 6, 5, 7});
  EXPECT_TRUE(list.Remove(5));
  EXPECT_EQ(Items(list), (std::vector<int>{6, 5, 7}));
  EXPECT_EQ(list[3], 0);
  EXPECT_FALSE(list.Remove(99));
  EXPECT_EQ(Items(list), (std::vector<int>{6, 5, 7}));
}

// With no items there is nothing to remove. Count must not drop to -1, and no exception is raised,
// even with no capacity at all.
TEST(FastList, RemoveAtOnEmptyListKeepsCountZero) {
  FastList<int> none = Exponential(0);
  none.RemoveAt(0);
  EXPECT_EQ(none.Count(), 0);
  FastList<int> some = Exponential(2);
  some.RemoveAt(0);
  EXPECT_EQ(some.Count(), 0);

  FastList<int> list = ListOf({1, 2, 3});
  list.RemoveAt(1);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 3}));
  EXPECT_EQ(list[2], 0);
}

TEST(FastList, RemoveRangeMovesTheTailAndRejectsRangesOutsideTheItems) {
  FastList<int> list = ListOf({1, 2, 3, 4, 5});
  // Drops 2 and 3, moves 4 and 5 down behind the 1, and clears the two slots left over.
  list.RemoveRange(1, 2);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(list[3], 0);
  EXPECT_EQ(list[4], 0);
  list.RemoveRange(0, 0);
  EXPECT_EQ(list.Count(), 3);
  // Three items remain, so items 2 and 3 reach past Count although the capacity is still 5. Ranges
  // are checked against Count, unlike the indexer. A refused range changes nothing.
  EXPECT_THROW(list.RemoveRange(2, 2), std::out_of_range);
  EXPECT_THROW(list.RemoveRange(-1, 1), std::out_of_range);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 4, 5}));
}

TEST(FastList, InsertShiftsUpAndGrowsLikeAdd) {
  FastList<int> list = ListOf({1, 2});
  // Both slots are in use, so the insert doubles the capacity to 4 before shifting.
  list.Insert(0, 9);
  EXPECT_EQ(Items(list), (std::vector<int>{9, 1, 2}));
  EXPECT_EQ(list.Capacity(), 4);
  list.Insert(3, 8);  // at the count: appends
  EXPECT_EQ(Items(list), (std::vector<int>{9, 1, 2, 8}));
  EXPECT_THROW(list.Insert(9, 0), std::out_of_range);
}

TEST(FastList, SearchesAnswerFirstMatchOrEmpty) {
  FastList<int> list = ListOf({3, 8, 8});
  EXPECT_EQ(list.IndexOf(8), 1);
  EXPECT_EQ(list.IndexOf(4), -1);
  EXPECT_TRUE(list.Contains(3));
  EXPECT_TRUE(list.Exists([](int v) { return v > 5; }));
  EXPECT_EQ(list.Find([](int v) { return v > 5; }), 8);
  // No match gives the default value, which looks the same as finding a stored 0. Use Exists when
  // the difference matters.
  EXPECT_EQ(list.Find([](int v) { return v > 50; }), 0);
  list[2] = 4;  // above the count a write is not searched
  list.RemoveAt(2);
  EXPECT_EQ(list.IndexOf(4), -1);
}

TEST(FastList, PreAllocateAndReserveResizeToExactly) {
  FastList<int> list = Exponential(2);
  list.Add(1);
  // PreAllocate also raises Count to 5 and replaces the contents: the 1 added before is gone.
  // Reserve below changes the capacity alone and does not shrink it.
  list.PreAllocate(5);
  EXPECT_EQ(list.Capacity(), 5);
  EXPECT_EQ(Items(list), (std::vector<int>(5, 0)));
  list.Reserve(3);
  EXPECT_EQ(list.Capacity(), 5);
  list.Reserve(7);
  EXPECT_EQ(list.Capacity(), 7);
  EXPECT_EQ(list.Count(), 5);
}

TEST(FastList, CopyToArrayAndToOtherList) {
  FastList<int> list = ListOf({1, 2, 3});
  std::vector<int> out(5, -1);
  list.CopyTo(out, 1);
  EXPECT_EQ(out, (std::vector<int>{-1, 1, 2, 3, -1}));
  // Three items from index 3 would need six places, and the vector has five. Copying to a vector
  // does not enlarge it.
  EXPECT_THROW(list.CopyTo(out, 3), std::out_of_range);

  FastList<double> other(1, FastListExpandMode::Exponential, 100);
  other.Add(9.5);
  // Copying to another list replaces its contents and grows it as needed: 9.5 disappears. Each int
  // is converted to the target's item type.
  list.CopyTo(other);
  EXPECT_EQ(other.Count(), 3);
  EXPECT_EQ(other[2], 3.0);
}

TEST(FastList, ReverseSortAndAddRange) {
  FastList<int> list = ListOf({3, 1, 2});
  list.Reverse();
  EXPECT_EQ(Items(list), (std::vector<int>{2, 1, 3}));
  list.Sort([](int a, int b) { return a < b; });
  EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3}));

  list.AddRange(std::vector<int>{4});
  // Reading the count anew on each step would never end, since every append makes the source
  // longer.
  list.AddRange(list);  // the source's count is taken once
  EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}));
  FastHashSet<int> set(2, FastListExpandMode::Exponential, 100);
  set.Add(5);
  list.AddRange(set);
  list.AddRange(std::unordered_set<int>{6});
  // Eight items after the self-append, one from the set and one from the unordered set.
  EXPECT_EQ(list.Count(), 10);
  EXPECT_EQ(list[9], 6);
}

// The enumerator keeps the array it was made from. The list is full at two items, so Add moves it
// to a new array, and neither the 3 nor the 100 appears in the walk.
TEST(FastList, EnumeratorMadeBeforeGrowthWalksTheOldArray) {
  FastList<int> list = ListOf({1, 2});
  auto it = list.GetEnumerator();
  list.Add(3);  // grows: a new backing array
  list[0] = 100;
  std::vector<int> walked;
  while (it.MoveNext()) walked.push_back(it.Current());
  EXPECT_EQ(walked, (std::vector<int>{1, 2}));
  // Reset goes back to before the first item, so MoveNext has to come before Current again.
  it.Reset();
  ASSERT_TRUE(it.MoveNext());
  EXPECT_EQ(it.Current(), 1);
  it.Dispose();
  EXPECT_THROW(it.Current(), std::logic_error);
}

// The untyped enumerator still works, but asking for one logs an error so that callers switch to
// the typed one.
TEST(FastList, UntypedEnumeratorLogsTheMisuse) {
  engine::testing::LogCapture log;
  FastList<int> list = ListOf({4});
  auto it = list.GetEnumeratorUntyped();
  ASSERT_TRUE(it.MoveNext());
  EXPECT_EQ(it.Current(), 4);
  EXPECT_TRUE(log.Contains(
      engine::LogLevel::Error,
      "!!!!!!!!!!!!!!!!!!!!!!!!FastList.GetEnumerator()!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!"));
}

// A copy gets its own array, so writing to b leaves a alone. Moving carries the items and the
// count over.
TEST(FastList, CopiesDoNotShareStorage) {
  FastList<int> a = ListOf({1, 2});
  FastList<int> b = a;
  b[0] = 9;
  EXPECT_EQ(a[0], 1);
  FastList<int> c = std::move(b);
  EXPECT_EQ(c[0], 9);
  EXPECT_EQ(c.Count(), 2);
}

TEST(FastList, HoldsReferencesWithoutOwningThem) {
  auto target = std::make_shared<int>(5);
  // weak_ptr has no equality operator. The list still compiles for it because template members are
  // instantiated only when used, so members that compare items must stay out of the ones called
  // here.
  FastList<std::weak_ptr<int>> weak(1, FastListExpandMode::Exponential, 100);
  weak.Add(target);
  FastList<int*> raw(0, FastListExpandMode::Exponential, 100);
  raw.Add(target.get());
  EXPECT_TRUE(raw.Remove(target.get()));
  // The freed slot of a pointer list becomes null. The int itself lives on, since removing a raw
  // pointer does not delete its target.
  EXPECT_EQ(raw[0], nullptr);
  EXPECT_EQ(*weak[0].lock(), 5);
}

TEST(FastHashSet, AddRefusesDuplicatesButInsertDoesNot) {
  FastHashSet<int> set(0, FastListExpandMode::Exponential, 100);
  set.Add(1);
  set.Add(1);
  EXPECT_EQ(set.Count(), 1);
  EXPECT_EQ(set.Find(1), 0);
  // Given a value, Find answers an index, or -1 when there is none.
  EXPECT_EQ(set.Find(2), -1);
  EXPECT_EQ(set.Find([](int v) { return v == 1; }), 1);  // the predicate form answers the item
  // Insert skips the duplicate check, so the set now holds 1 twice. Remove takes out one of them
  // and the other stays.
  set.Insert(0, 1);
  EXPECT_EQ(set.Count(), 2);
  EXPECT_TRUE(set.Remove(1));
  EXPECT_EQ(set.Count(), 1);
}

// From 1, 2, 1 only the first 1 is new. The vector adds one 3 and the unordered set adds only the
// 4, so the final order is fixed even though an unordered set has none.
TEST(FastHashSet, AddRangeSkipsItemsAlreadyPresent) {
  FastHashSet<int> set(2, FastListExpandMode::Exponential, 100);
  set.Add(2);
  FastList<int> source = ListOf({1, 2, 1});
  set.AddRange(source);
  set.AddRange(std::vector<int>{3, 3});
  set.AddRange(std::unordered_set<int>{3, 4});
  EXPECT_EQ(set.Count(), 4);
  EXPECT_EQ(set[0], 2);
  EXPECT_EQ(set[1], 1);
  EXPECT_EQ(set[2], 3);
  EXPECT_EQ(set[3], 4);
}

// Add looks items up in a count of them; through every other operation (indexer writes,
// inserts, removals past the items, refills) it must still refuse exactly what a linear
// search would find. Checked against a FastList driven the same way.
TEST(FastHashSet, AddRefusesWhatALinearSearchWouldFindThroughEveryOperation) {
  // The fixed seed repeats the same sequence in each run, so the round and step in a failure
  // message lead back to the same case.
  std::mt19937 rnd(17);
  for (int round = 0; round < 200; ++round) {
    FastHashSet<int> set(0, FastListExpandMode::Exponential, 100);
    FastList<int> reference = Exponential(0);
    for (int step = 0; step < 60; ++step) {
      // Twelve possible values over sixty steps make duplicates frequent.
      const int v = static_cast<int>(rnd() % 12);
      const int count = set.Count();
      switch (rnd() % 9) {
        case 0: case 1: case 2:
          set.Add(v);
          // The list has no duplicate check, so the linear search here is the rule that the set's
          // Add is measured against.
          if (reference.IndexOf(v) < 0) reference.Add(v);
          break;
        case 3:
          if (count > 0) {
            const int at = static_cast<int>(rnd() % static_cast<unsigned>(count));
            // Writing through the indexer can create a duplicate or remove the last copy of a
            // value without the set being told, so its count of items must allow for that.
            set[at] = v;
            reference[at] = v;
          }
          break;
        case 4: {
          // One more than the count, so that inserting at the end is tried as well, also on an
          // empty set.
          const int at = static_cast<int>(rnd() % static_cast<unsigned>(count + 1));
          set.Insert(at, v);
          reference.Insert(at, v);
          break;
        }
        case 5:
          EXPECT_EQ(set.Remove(v), reference.Remove(v));
          break;
        case 6:
          // Within the capacity, possibly past the items (which drops the last item).
          if (set.Capacity() > 0 && reference.Capacity() > 0) {
            // The smaller capacity limits the index, which keeps it valid for both containers.
            const int at = static_cast<int>(rnd() % static_cast<unsigned>(std::min(set.Capacity(), reference.Capacity())));
            set.RemoveAt(at);
            reference.RemoveAt(at);
          }
          break;
        case 7:
          if (count >= 2) {
            set.RemoveRange(1, 1);
            reference.RemoveRange(1, 1);
          }
          break;
        default:
          // One time in four both are refilled with three default items, otherwise every item
          // becomes 0. Either way the set can hold many equal values, and a later Add(0) must
          // still be refused.
          if (rnd() % 4 == 0) {
            set.PreAllocate(3);
            reference.PreAllocate(3);
          } else {
            set.ResetAllToDefault();
            reference.ResetAllToDefault();
          }
      }
      // The const indexer cannot be used for writing. Reading through the plain one would count as
      // a possible write and hide mistakes in the set's bookkeeping.
      const FastHashSet<int>& items = set;  // reads that do not touch the count
      ASSERT_EQ(items.Count(), reference.Count()) << "round " << round << " step " << step;
      for (int k = 0; k < items.Count(); ++k) ASSERT_EQ(items[k], reference[k]) << "round " << round << " step " << step;
    }
  }
}

TEST(InitializeLists, PreFillWithNewItems) {
  // The first number is the starting capacity and the second the number of items: adding three to
  // a list of two doubles it to 4. The plain list below takes just the item count.
  Korvane::InitializeFastList<std::string> fast(2, 3);
  EXPECT_EQ(fast.fastList.Count(), 3);
  EXPECT_EQ(fast.fastList.Capacity(), 4);
  Korvane::InitializeList<int> plain(2);
  EXPECT_EQ(plain.list, (std::vector<int>{0, 0}));
}
