/*
 * Tests an event that keeps its listeners packed in an array and identifies each by an integer
 * handle. Register writes the handle into the caller's variable and Unregister sets it back to
 * FREE_HANDLE. A removal moves the last listener into the gap, so the call order changes. During a
 * dispatch new listeners join the same pass, removed ones are skipped, and packing waits for the
 * outermost dispatch to end. Most tests read the call order from a shared trace string to which
 * each listener adds its name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/kit/FastEvent.h"
#include "core/kit/FastEventEx.h"
#include "core/kit/PackedArray.h"
#include "engine/testing/LogCapture.h"

using Korvane::FastEvent;
using Korvane::FastEventEx;
using Korvane::IFastEventExListener;
using Korvane::IFastEventListener;
using Korvane::PackedArray;

namespace {

// Records its name on every call and runs an optional reaction.
struct Listener : IFastEventListener {
  Listener(std::string n, std::string* trace) : name(std::move(n)), trace(trace) {}
  void OnFastEvent(FastEvent& sender) override {
    *trace += name;
    lastSender = &sender;
    // Runs after the name is recorded, so the call still shows in the trace when the reaction
    // throws or removes this listener.
    if (reaction) reaction();
  }
  std::string name;
  std::string* trace;
  // Must start as free, because Register refuses a handle that is already in use.
  int handle = FastEvent::FREE_HANDLE;
  FastEvent* lastSender = nullptr;
  std::function<void()> reaction;
};

struct Fixture : ::testing::Test {
  // Clears the trace first, so the result covers a single dispatch.
  std::string Dispatch() {
    trace.clear();
    event.Dispatch();
    return trace;
  }
  FastEvent event{8};
  std::string trace;
  Listener a{"A", &trace}, b{"B", &trace}, c{"C", &trace}, d{"D", &trace};
};

using FastEventTest = Fixture;

}  // namespace

// Removing A from slot 0 moves C there, which gives "CB". D takes the freed handle 0 but goes to
// the end of the order. Removing B from slot 1 then moves D into its place, giving "CD".
TEST_F(FastEventTest, DenseOrderAndHandleReuseFollowTheSwapWithLast) {
  for (Listener* l : {&a, &b, &c}) event.Register(*l, l->handle);
  EXPECT_EQ(a.handle, 0);
  EXPECT_EQ(c.handle, 2);
  EXPECT_EQ(Dispatch(), "ABC");
  event.Unregister(a.handle);
  EXPECT_EQ(a.handle, FastEvent::FREE_HANDLE);
  EXPECT_EQ(Dispatch(), "CB");
  event.Register(d, d.handle);
  EXPECT_EQ(d.handle, 0);
  EXPECT_EQ(Dispatch(), "CBD");
  event.Unregister(b.handle);
  EXPECT_EQ(Dispatch(), "CD");
  EXPECT_EQ(c.lastSender, &event);
}

TEST_F(FastEventTest, UnregisterOfFreeHandleChangesNothing) {
  event.Register(a, a.handle);
  int none = FastEvent::FREE_HANDLE;
  event.Unregister(none);
  EXPECT_EQ(event.Count(), 1);
  event.Unregister(a.handle);
  event.Unregister(a.handle);  // now -1: harmless
  EXPECT_EQ(event.Count(), 0);
  EXPECT_EQ(Dispatch(), "");
  event.Register(b, b.handle);
  // Handle 0 comes back, so the calls with a free handle did not disturb the list of free handles.
  EXPECT_EQ(b.handle, 0);
}

TEST_F(FastEventTest, FullEventDoublesAndKeepsEarlierHandles) {
  std::vector<Listener> many;
  // The event refers to the listeners and writes their handles in place, so the vector must not
  // reallocate once they are registered.
  many.reserve(17);
  for (int k = 0; k < 17; ++k) many.emplace_back(std::string(1, static_cast<char>('a' + k)), &trace);
  // The ninth listener exceeds the capacity of 8 and doubles it to 16. The seventeenth, in the
  // loop below, doubles it to 32.
  for (int k = 0; k < 9; ++k) event.Register(many[k], many[k].handle);
  EXPECT_EQ(event.Capacity(), 16);
  for (int k = 9; k < 17; ++k) event.Register(many[k], many[k].handle);
  EXPECT_EQ(event.Capacity(), 32);
  for (int k = 0; k < 17; ++k) EXPECT_EQ(many[k].handle, k);
  EXPECT_EQ(Dispatch(), "abcdefghijklmnopq");
}

// Doubling zero gives zero, so growth needs a minimum of one slot.
TEST(FastEventCapacity, ZeroCapacityEventStillGrows) {
  FastEvent event(0);
  std::string trace;
  Listener a("A", &trace);
  event.Register(a, a.handle);
  event.Dispatch();
  EXPECT_EQ(trace, "A");
  EXPECT_EQ(event.Capacity(), 1);
}

TEST_F(FastEventTest, ListenerRegisteredDuringDispatchIsCalledInTheSameDispatch) {
  event.Register(a, a.handle);
  event.Register(b, b.handle);
  a.reaction = [&] {
    if (c.handle == FastEvent::FREE_HANDLE) event.Register(c, c.handle);
  };
  EXPECT_EQ(Dispatch(), "ABC");
}

// The event starts with one slot and must hold five by the end of A's call. Its storage is
// replaced in the middle of the dispatch, so the loop cannot rely on the old array or the old
// count.
TEST_F(FastEventTest, RegistrationsDuringDispatchMayGrowTheEvent) {
  FastEvent small(1);
  std::vector<Listener> extra;
  extra.reserve(4);
  for (int k = 0; k < 4; ++k) extra.emplace_back(std::to_string(k), &trace);
  a.reaction = [&] {
    for (Listener& l : extra) small.Register(l, l.handle);
  };
  small.Register(a, a.handle);
  small.Dispatch();
  EXPECT_EQ(trace, "A0123");
  EXPECT_GE(small.Capacity(), 5);
}

// A click that changes screen unbinds the clicked button, and sometimes its neighbours.
TEST_F(FastEventTest, ListenersUnregisteredDuringDispatchAreSkippedAndOthersCalledOnce) {
  for (Listener* l : {&a, &b, &c, &d}) event.Register(*l, l->handle);
  // A's slot stays empty until the pass ends, so nobody is skipped or called twice. Packing then
  // moves D into slot 0, and the next order is D, B, C.
  a.reaction = [&] { event.Unregister(a.handle); };
  EXPECT_EQ(Dispatch(), "ABCD");
  EXPECT_EQ(Dispatch(), "DBC");

  // One handler removing two others used to drive the cursor past the count.
  b.reaction = [&] {
    event.Unregister(c.handle);
    event.Unregister(d.handle);
  };
  // D has already been called when B removes it. C is still ahead and is skipped, leaving B alone.
  EXPECT_EQ(Dispatch(), "DB");
  EXPECT_EQ(event.Count(), 1);
  b.reaction = nullptr;
  EXPECT_EQ(Dispatch(), "B");
  event.Register(a, a.handle);
  EXPECT_EQ(Dispatch(), "BA");
}

// The outer pass calls A and B. B removes A, and the inner pass skips A and calls B and C. B then
// removes C, so the outer pass ends there: "ABBC". Packing after the inner pass would move
// listeners under the outer loop's index.
TEST_F(FastEventTest, NestedDispatchPacksOnlyWhenTheOutermostEnds) {
  for (Listener* l : {&a, &b, &c}) event.Register(*l, l->handle);
  bool nested = false;
  b.reaction = [&] {
    if (nested) return;
    nested = true;
    event.Unregister(a.handle);
    event.Dispatch();  // inner: B C
    event.Unregister(c.handle);
  };
  EXPECT_EQ(Dispatch(), "ABBC");
  EXPECT_EQ(event.Count(), 1);
  EXPECT_EQ(Dispatch(), "B");
}

// The exception leaves in the middle of the pass, before C is called. The event must still end the
// dispatch and pack A's slot. Otherwise later passes would behave as nested ones and the removal
// would stay pending.
TEST_F(FastEventTest, ThrowingListenerLeavesTheEventUsable) {
  for (Listener* l : {&a, &b, &c}) event.Register(*l, l->handle);
  b.reaction = [&] {
    event.Unregister(a.handle);
    throw std::runtime_error("boom");
  };
  EXPECT_THROW(event.Dispatch(), std::runtime_error);
  b.reaction = nullptr;
  EXPECT_EQ(event.Count(), 2);
  EXPECT_EQ(Dispatch(), "CB");
}

TEST_F(FastEventTest, StaleOrForeignHandlesAreRefused) {
  engine::testing::LogCapture log;
  event.Register(a, a.handle);
  event.Register(b, b.handle);
  // A copy of the handle taken before Unregister resets the original, so it still names slot 0
  // after the release.
  int stale = a.handle;
  event.Unregister(a.handle);
  event.Unregister(stale);  // a second remove must not push the handle twice
  int foreign = 40;
  event.Unregister(foreign);
  EXPECT_EQ(foreign, FastEvent::FREE_HANDLE);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "handle 0 is not registered"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "handle 40 is not registered"));
  event.Register(c, c.handle);
  event.Register(d, d.handle);
  // If handle 0 had been freed twice, C and D would both receive it.
  EXPECT_NE(c.handle, d.handle);
  EXPECT_EQ(Dispatch(), "BCD");
}

// A second entry would overwrite the handle of the first, which could then no longer be removed.
// The first registration stays intact, and one Unregister empties the event.
TEST_F(FastEventTest, RegisteringTwiceWithTheSameHandleIsRefused) {
  engine::testing::LogCapture log;
  event.Register(a, a.handle);
  event.Register(a, a.handle);
  EXPECT_EQ(event.Count(), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "already registered"));
  event.Unregister(a.handle);
  EXPECT_EQ(Dispatch(), "");
}

namespace {

enum class Load { Level, Unload, Reload };

struct PayloadListener : IFastEventExListener<Load> {
  void OnFastEventEx(FastEventEx<Load>&, Load& arg) override {
    // Stored before any replacement, so seen holds the payload as it arrived.
    seen.push_back(arg);
    if (replaceWith) arg = *replaceWith;
  }
  std::vector<Load> seen;
  // A pointer, so that null can mean "leave the payload alone".
  const Load* replaceWith = nullptr;
  int handle = FastEventEx<Load>::FREE_HANDLE;
};

}  // namespace

// The payload travels by reference through the whole dispatch: first receives Level and writes
// Reload, then second and the caller both see Reload.
TEST(FastEventEx, PayloadChangesReachLaterListenersAndTheCaller) {
  FastEventEx<Load> event(8);
  PayloadListener first, second;
  const Load reload = Load::Reload;
  first.replaceWith = &reload;
  event.Register(first, first.handle);
  event.Register(second, second.handle);
  Load arg = Load::Level;
  event.Dispatch(arg);
  EXPECT_EQ(first.seen, (std::vector<Load>{Load::Level}));
  EXPECT_EQ(second.seen, (std::vector<Load>{Load::Reload}));
  EXPECT_EQ(arg, Load::Reload);
}

TEST(PackedArray, InsertRemoveKeepsLookupsConsistent) {
  PackedArray<int> array(4);
  int h0 = array.Insert(10), h1 = array.Insert(11), h2 = array.Insert(12);
  // The last item, 12, moves into index 0. Its handle h2 must now lead to index 0, while h1 still
  // leads to index 1.
  array.Remove(h0);
  EXPECT_EQ(array.Count(), 2);
  EXPECT_EQ(array.At(0), 12);
  EXPECT_EQ(array.IndexOf(h2), 0);
  EXPECT_EQ(array.HandleAt(1), h1);
  EXPECT_FALSE(array.IsInUse(h0));
  EXPECT_EQ(array.Insert(13), h0);  // last freed, first reused
  array.Insert(14);
  // Insert does not grow the array by itself. With four slots in use the caller has to call Grow,
  // which here makes handles 4 and 5 available in that order.
  EXPECT_THROW(array.Insert(15), std::length_error);
  array.Grow(6);
  EXPECT_EQ(array.Insert(15), 4);
  EXPECT_EQ(array.Insert(16), 5);
}
