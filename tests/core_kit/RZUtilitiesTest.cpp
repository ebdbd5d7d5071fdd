/*
 * Checks how callbacks are raised and how two string helpers cut their input. SafeExecute runs the
 * handlers of a MulticastAction in the order they were added, or a single std::function, and turns
 * a throw into log entries instead of passing it to the caller. The MulticastAction tests call
 * Invoke directly to fix what adding and removing handlers does, both during a raise and between
 * raises.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/kit/MulticastAction.h"
#include "core/kit/RZUtilities.h"
#include "engine/testing/LogCapture.h"

using Korvane::MulticastAction;
using Korvane::RZUtilities;

TEST(SafeExecute, ThrowingHandlerIsLoggedAndEndsTheRaise) {
  engine::testing::LogCapture log;
  MulticastAction<> action;
  std::vector<int> ran;
  action.Add([&] { ran.push_back(1); });
  action.Add([&] { throw std::runtime_error("level scene missing"); });
  action.Add([&] { ran.push_back(3); });

  RZUtilities::SafeExecute(action);
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "std::runtime_error: level scene missing"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "handlers after it were skipped"));

  // The throwing handler stays subscribed, so this raise stops at the same place and only the
  // first handler adds another 1.
  RZUtilities::SafeExecute(action);  // the next raise starts again from the first
  EXPECT_EQ(ran, (std::vector<int>{1, 1}));
}

// An int is not derived from std::exception, so a handler for that type alone would let it escape;
// it must still produce one Exception entry.
TEST(SafeExecute, NonExceptionThrowsAreSwallowedToo) {
  engine::testing::LogCapture log;
  MulticastAction<int> action;
  action.Add([](int) { throw 7; });
  RZUtilities::SafeExecute(action, 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Exception), 1);
}

TEST(SafeExecute, UnsetCallbackDoesNothing) {
  engine::testing::LogCapture log;
  MulticastAction<bool> none;
  RZUtilities::SafeExecute(none, true);
  // Calling an empty std::function throws std::bad_function_call, so emptiness has to be tested
  // before the call for the log to stay empty.
  std::function<void(int, float)> unset;
  RZUtilities::SafeExecute(unset, 1, 2.0f);
  EXPECT_TRUE(log.Entries().empty());
}

TEST(SafeExecute, PassesArgumentsToEveryHandler) {
  MulticastAction<int, float> progress;
  std::vector<std::string> seen;
  progress.Add([&](int kind, float p) { seen.push_back(std::to_string(kind) + ":" + std::to_string(p)); });
  progress.Add([&](int kind, float) { seen.push_back(std::to_string(kind)); });
  RZUtilities::SafeExecute(progress, 2, 0.5f);
  EXPECT_EQ(seen, (std::vector<std::string>{"2:0.500000", "2"}));

  std::function<void(bool)> single = [&](bool paused) { seen.push_back(paused ? "paused" : "resumed"); };
  RZUtilities::SafeExecute(single, true);
  EXPECT_EQ(seen.back(), "paused");
}

TEST(MulticastAction, ChangesDuringARaise) {
  MulticastAction<> action;
  std::string trace;
  int second = MulticastAction<>::NO_HANDLE;
  int late = MulticastAction<>::NO_HANDLE;
  action.Add([&] {
    trace += "1";
    action.Remove(second);                               // not called any more in this raise
    // The guard adds the handler only once; it needs NO_HANDLE to be 0 so that !late holds at
    // first.
    if (!late) late = action.Add([&] { trace += "L"; });  // counts from the next raise
  });
  second = action.Add([&] { trace += "2"; });
  action.Add([&] { trace += "3"; });

  action.Invoke();
  EXPECT_EQ(trace, "13");
  trace.clear();
  action.Invoke();
  EXPECT_EQ(trace, "13L");
  // The first, the third and the late handler remain.
  EXPECT_EQ(action.Count(), 3);
}

TEST(MulticastAction, RemoveByHandleOnly) {
  MulticastAction<> action;
  int calls = 0;
  int h = action.Add([&] { ++calls; });
  // Remove resets the variable it is given to NO_HANDLE, so a copy is needed to try a stale
  // handle.
  int copy = h;
  action.Remove(h);
  EXPECT_EQ(h, MulticastAction<>::NO_HANDLE);
  action.Remove(copy);  // no longer present: nothing changes
  int bogus = 12345;
  action.Remove(bogus);
  EXPECT_FALSE(action.IsSet());
  EXPECT_EQ(action.Add(nullptr), MulticastAction<>::NO_HANDLE);
  action.Invoke();
  EXPECT_EQ(calls, 0);
}

// Everything from the first match onwards is dropped, not just the matching character: the text
// after "\r" is lost too.
TEST(RZUtilities, RemoveCharCutsAtTheFirstOccurrence) {
  EXPECT_EQ(RZUtilities::RemoveChar("Liberty\rrest\r", '\r'), "Liberty");
  EXPECT_EQ(RZUtilities::RemoveChar("Liberty", '\r'), "Liberty");
  EXPECT_EQ(RZUtilities::RemoveChar("\rx", '\r'), "");
  EXPECT_EQ(RZUtilities::RemoveChar("", '\r'), "");
}

TEST(RZUtilities, AssetNameIsTheTextAfterTheLastSlash) {
  EXPECT_EQ(RZUtilities::GetAssetNameFromPath("a/b/c"), "c");
  EXPECT_EQ(RZUtilities::GetAssetNameFromPath("Car_01"), "Car_01");
  // A trailing slash leaves nothing after it, so the name is empty.
  EXPECT_EQ(RZUtilities::GetAssetNameFromPath("Prefabs/Cars/"), "");
  EXPECT_EQ(RZUtilities::GetAssetNameFromPath(""), "");
}
