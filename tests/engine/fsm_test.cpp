#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fsm/StateMachine.h"

namespace {

enum class Door { Closed, Open, Locked };

// Handlers are private and found by name; Locked has only an enter, Open also an update.
class DoorLogic {
 public:
  DoorLogic() {
    fsm = {*this, {ENGINE_STATE(Door, Closed), ENGINE_STATE(Door, Open), ENGINE_STATE(Door, Locked)}};
  }
  engine::StateMachine<DoorLogic, Door> fsm;
  std::vector<std::string> log;
  bool lockOnOpen = false;    // Open's enter asks for Locked
  bool reopenOnExit = false;  // Open's exit asks for Open again

 private:
  void Closed_Enter() { log.push_back("closed+"); }
  void Closed_Exit() { log.push_back("closed-"); }
  void Open_Enter() {
    log.push_back("open+");
    if (lockOnOpen) {
      fsm.ChangeState(Door::Locked);
      log.push_back("open+ done");
    }
  }
  void Open_Update() { log.push_back("open~"); }
  void Open_Exit() {
    log.push_back("open-");
    if (reopenOnExit) {
      reopenOnExit = false;
      fsm.ChangeState(Door::Open);
      log.push_back("open- done");
    }
  }
  void Locked_Enter() { log.push_back("locked+"); }
};

using Log = std::vector<std::string>;

TEST(StateMachineTest, FirstChangeRunsOnlyEnterThenExitBeforeEnter) {
  DoorLogic d;
  EXPECT_FALSE(d.fsm.HasState());
  d.fsm.ChangeState(Door::Closed);  // the enum's zero value still enters
  d.fsm.ChangeState(Door::Open);
  d.fsm.ChangeState(Door::Open);  // same state: nothing
  d.fsm.ChangeState(Door::Locked);
  EXPECT_EQ(d.log, (Log{"closed+", "closed-", "open+", "open-", "locked+"}));
  EXPECT_EQ(d.fsm.CurrentState(), Door::Locked);
  EXPECT_EQ(d.fsm.PreviousState(), Door::Open);
  EXPECT_EQ(d.fsm.NameOf(Door::Locked), "Locked");
}

TEST(StateMachineTest, ChangeFromInsideEnterWaitsForThatEnterToFinish) {
  DoorLogic d;
  d.lockOnOpen = true;
  d.fsm.ChangeState(Door::Open);
  EXPECT_EQ(d.log, (Log{"open+", "open+ done", "open-", "locked+"}));
  EXPECT_TRUE(d.fsm.IsInState(Door::Locked));
}

TEST(StateMachineTest, ChangeFromInsideExitCompletesTheExitFirst) {
  DoorLogic d;
  d.fsm.ChangeState(Door::Open);
  d.log.clear();
  d.reopenOnExit = true;
  d.fsm.ChangeState(Door::Closed);
  // The queued Open runs after Closed is entered: exit, enter, exit, enter, never interleaved.
  EXPECT_EQ(d.log, (Log{"open-", "open- done", "closed+", "closed-", "open+"}));
  EXPECT_TRUE(d.fsm.IsInState(Door::Open));
}

TEST(StateMachineTest, UpdateRunsTheCurrentStatesHandlerOnly) {
  DoorLogic d;
  d.fsm.Update();  // no state yet
  d.fsm.ChangeState(Door::Closed);
  d.fsm.Update();  // Closed has no update handler
  d.fsm.ChangeState(Door::Open);
  d.fsm.Update();
  EXPECT_EQ(d.log, (Log{"closed+", "closed-", "open+", "open~"}));
}

TEST(StateMachineTest, StateWithoutRowChangesStateWithoutHandlers) {
  struct Owner {
    void A_Enter() { ++entered; }
    int entered = 0;
    void Build() { fsm = {*this, {ENGINE_STATE(Door, Closed)}}; }
    engine::StateMachine<Owner, Door> fsm;
  } o;
  o.fsm.ChangeState(Door::Open);  // a default machine has no owner: logged, ignored
  EXPECT_FALSE(o.fsm.HasState());
  o.Build();
  o.fsm.ChangeState(Door::Open);
  EXPECT_TRUE(o.fsm.IsInState(Door::Open));
  EXPECT_EQ(o.fsm.NameOf(Door::Open), "");
}

}  // namespace
