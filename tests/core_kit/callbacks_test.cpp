/*
 * Drives RuntimeCallbacks components through simulated frames and application messages, and checks
 * which static events they raise and in what order. A test subscribes handlers, creates a relay
 * object, lets the runner step or send a message, then compares what the handlers recorded. The
 * events belong to the class and not to a relay, so a handler left behind would still be called in
 * later tests; that is why subscriptions are tied to a scope or removed by hand. LogCapture shows
 * whether a raise stayed quiet or reported an exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/kit/RZUtilities.h"
#include "core/kit/RuntimeCallbacks.h"
#include "engine/core/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

namespace {

using Korvane::MulticastAction;
using Korvane::RuntimeCallbacks;
using Edit = Korvane::RuntimeCallbacks::EditModeIncluded;

// Subscribes for the scope of a test: the events are static and outlive it.
template <typename... Args>
class Subscription {
 public:
  // Holds a reference to the event and owns only the handle, so the event has to outlive this
  // object.
  Subscription(MulticastAction<Args...>& event, std::function<void(Args...)> handler)
      : event_(event), handle_(event.Add(std::move(handler))) {}
  // Runs when the test body ends, before the fixture's members are destroyed, so a relay torn down
  // with the runner can no longer reach the test's locals or seen.
  ~Subscription() { event_.Remove(handle_); }

 private:
  MulticastAction<Args...>& event_;
  int handle_;
};

class RuntimeCallbacksRelay : public ::testing::Test {
 protected:
  // The name is captured by value because the handler outlives this call; capturing this ties the
  // handler to the lifetime of the fixture.
  std::function<void()> Record(std::string name) {
    return [this, name] { seen.push_back(name); };
  }
  engine::testing::Runner runner;
  std::vector<std::string> seen;
};

// Raising an event with no handlers must be neither an error nor a warning, since a relay may run
// with nobody listening.
TEST_F(RuntimeCallbacksRelay, WithoutSubscribersEveryCallbackIsQuiet) {
  engine::testing::LogCapture cap;
  auto* relay = engine::GameObject::Create("Relay")->AddComponent<RuntimeCallbacks>();
  runner.Frames(3, 0.02);
  runner.runtime().SendApplicationFocus(false);
  runner.runtime().SendApplicationPause(true);
  runner.runtime().SendApplicationQuit();
  engine::Destroy(&relay->gameObject());
  runner.Frame();
  EXPECT_TRUE(cap.Entries().empty());
}

TEST_F(RuntimeCallbacksRelay, PlayModeRaisesEachCallbackThenItsTwin) {
  Subscription<> a(RuntimeCallbacks::created, Record("created"));
  Subscription<> b(Edit::created, Record("edit.created"));
  Subscription<> c(RuntimeCallbacks::physicsStep, Record("physicsStep"));
  Subscription<> d(Edit::physicsStep, Record("edit.physicsStep"));
  Subscription<> e(RuntimeCallbacks::frame, Record("frame"));
  Subscription<> f(Edit::frame, Record("edit.frame"));
  Subscription<> g(RuntimeCallbacks::lateFrame, Record("lateFrame"));
  Subscription<> h(Edit::lateFrame, Record("edit.lateFrame"));
  Subscription<> i(RuntimeCallbacks::destroyed, Record("destroyed"));
  Subscription<> j(Edit::destroyed, Record("edit.destroyed"));
  // Subscribed only to show that ordinary frames do not raise it: the expected list has no such
  // entry.
  Subscription<> k(Edit::editorDraw, Record("edit.editorDraw"));

  auto* relay = engine::GameObject::Create("Relay")->AddComponent<RuntimeCallbacks>();
  runner.Frame(0.02);  // one physics step
  engine::Destroy(&relay->gameObject());
  // Destruction takes effect at the end of a frame, so the relay still raises frame and lateFrame
  // once more before destroyed. A step of 0.0 adds no physics step, which is why physicsStep
  // appears once.
  runner.Frame(0.0);
  EXPECT_EQ(seen, (std::vector<std::string>{"created", "edit.created", "physicsStep", "edit.physicsStep",
                                            "frame", "edit.frame", "lateFrame", "edit.lateFrame",
                                            "frame", "edit.frame", "lateFrame", "edit.lateFrame",
                                            "destroyed", "edit.destroyed"}));
}

TEST_F(RuntimeCallbacksRelay, OutsidePlayModeOnlyTheTwinsAreRaised) {
  Subscription<> a(RuntimeCallbacks::frame, Record("frame"));
  Subscription<> b(Edit::frame, Record("edit.frame"));
  // Set before the relay is created, so that nothing in its life sees play mode.
  runner.runtime().application().isPlaying = false;
  engine::GameObject::Create("Relay")->AddComponent<RuntimeCallbacks>();
  runner.Frame();
  EXPECT_EQ(seen, std::vector<std::string>{"edit.frame"});
}

TEST_F(RuntimeCallbacksRelay, FocusPauseAndQuitCarryTheirFlags) {
  std::vector<std::string> flags;
  Subscription<bool> a(RuntimeCallbacks::applicationPause,
                       [&](bool p) { flags.push_back(p ? "pause" : "resume"); });
  Subscription<bool> b(RuntimeCallbacks::applicationFocus,
                       [&](bool f) { flags.push_back(f ? "focus" : "blur"); });
  Subscription<> c(RuntimeCallbacks::applicationQuit, [&] { flags.push_back("quit"); });
  engine::GameObject::Create("Relay")->AddComponent<RuntimeCallbacks>();
  runner.runtime().SendApplicationPause(true);
  runner.runtime().SendApplicationPause(false);
  runner.runtime().SendApplicationFocus(false);
  runner.runtime().SendApplicationQuit();
  EXPECT_EQ(flags, (std::vector<std::string>{"pause", "resume", "blur", "quit"}));
}

// The first handler's throw skips the second one for this raise but unsubscribes nobody: the next
// message calls the first handler again, giving firstCalls = 2 and secondCalls = 0.
TEST_F(RuntimeCallbacksRelay, ThrowingHandlerEndsOnlyThatRaise) {
  engine::testing::LogCapture cap;
  int firstCalls = 0;
  int secondCalls = 0;
  Subscription<bool> a(RuntimeCallbacks::applicationPause, [&](bool) {
    ++firstCalls;
    throw std::runtime_error("pause handler failed");
  });
  Subscription<bool> b(RuntimeCallbacks::applicationPause, [&](bool) { ++secondCalls; });
  engine::GameObject::Create("Relay")->AddComponent<RuntimeCallbacks>();

  runner.runtime().SendApplicationPause(true);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Exception, "pause handler failed"));
  EXPECT_TRUE(cap.Contains("std::runtime_error"));
  EXPECT_EQ(secondCalls, 0);
  runner.runtime().SendApplicationPause(false);
  EXPECT_EQ(firstCalls, 2);
}

// With two relays one frame raises the static event twice, so a subscriber that expects a single
// call per frame needs exactly one relay.
TEST_F(RuntimeCallbacksRelay, EachRelayComponentRaisesForItself) {
  int frames = 0;
  int pauses = 0;
  Subscription<> a(RuntimeCallbacks::frame, [&] { ++frames; });
  Subscription<bool> b(RuntimeCallbacks::applicationPause, [&](bool) { ++pauses; });
  engine::GameObject::Create("RelayA")->AddComponent<RuntimeCallbacks>();
  engine::GameObject::Create("RelayB")->AddComponent<RuntimeCallbacks>();
  runner.Frame();
  runner.runtime().SendApplicationPause(true);
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(pauses, 2);
}

// Raises the event without a relay. Handles are kept by hand here because the handlers themselves
// add and remove during the raise.
TEST_F(RuntimeCallbacksRelay, ChangesDuringARaiseFollowTheSnapshotRule) {
  auto& event = RuntimeCallbacks::applicationQuit;
  int added = 0;
  int later = 0;
  int lateHandle = 0;
  int addedHandle = 0;
  int firstHandle = event.Add([&] {
    // Without this check every raise would add another handler, and the final count of 2 would not
    // hold.
    if (addedHandle == 0) addedHandle = event.Add([&] { ++added; });
    event.Remove(lateHandle);  // removed mid-raise: not called in it
  });
  lateHandle = event.Add([&] { ++later; });

  Korvane::RZUtilities::SafeExecute(event);
  EXPECT_EQ(added, 0);  // counts from the next raise
  EXPECT_EQ(later, 0);
  Korvane::RZUtilities::SafeExecute(event);
  EXPECT_EQ(added, 1);

  int missing = 12345;
  event.Remove(missing);  // not present: nothing changes
  EXPECT_EQ(event.Count(), 2);
  // The event is static and its handlers refer to locals of this test, so both remaining ones must
  // go before the function returns.
  event.Remove(firstHandle);
  event.Remove(addedHandle);
  EXPECT_FALSE(event.IsSet());
}

}  // namespace
