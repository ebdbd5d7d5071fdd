/*
 * Drives the singleton bases through creation, duplicates, destruction and the end of the runtime,
 * and checks who holds the instance after each. The small component classes append their hooks to
 * one shared list, so a test compares the exact order of Initialize and Shutdown along with the
 * instance pointer. Tests that destroy an object step a frame before checking that it is gone. The
 * plain singleton needs no runtime and is tested on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/kit/MonoSingleton.h"
#include "core/kit/PersistentBehaviour.h"
#include "core/kit/Singleton.h"
#include "core/kit/SingletonBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

namespace singleton_test {

using engine::GameObject;
using engine::testing::LogCapture;
using engine::testing::Runner;

// Global because the hooks run inside components that know nothing of the test. It carries over
// from one test to the next, so a test that compares it must start by clearing it.
std::vector<std::string> calls;

class ManagerA : public Korvane::PersistentBehaviour<ManagerA> {
 protected:
  void Initialize() override { calls.push_back("A.Initialize"); }
  void Shutdown() override { calls.push_back("A.Shutdown"); }
};

class ManagerB : public Korvane::PersistentBehaviour<ManagerB> {
 protected:
  void Initialize() override { calls.push_back("B.Initialize"); }
  void Shutdown() override { calls.push_back("B.Shutdown"); }
};

// Derived with another type's slot: its cast fails.
class Miswired : public Korvane::PersistentBehaviour<ManagerA> {
 protected:
  void Initialize() override { calls.push_back("Miswired.Initialize"); }
  void Shutdown() override { calls.push_back("Miswired.Shutdown"); }
};

class SceneThing : public Korvane::SingletonBehaviour<SceneThing> {
 protected:
  void Initialize() override { calls.push_back("Scene.Initialize"); }
  void Shutdown() override { calls.push_back("Scene.Shutdown"); }
};

class SelfMade : public Korvane::MonoSingleton<SelfMade> {
 public:
  // Reaching the instance while waking must not make a second holder.
  void Awake() override { seenInAwake = Instance(); }
  // Compared with the outer result later: equal pointers show that the nested Instance() call
  // answered with the object still waking.
  SelfMade* seenInAwake = nullptr;
};

class Plain : public Korvane::Singleton<Plain> {
 public:
  // A new object starts at 0, so the 7 written by the test tells the old object from its
  // replacement.
  int value = 0;
};

class SingletonBases : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  // gtest builds a new fixture for each test, so each one gets its own runner and starts with no
  // objects from the test before.
  Runner runner;
};

TEST_F(SingletonBases, FirstPersistentManagerTakesTheSlotDetachesAndPersists) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* holder = GameObject::Create("Managers");
  // Parented before the component is added, so the null parent checked below can only come from
  // the manager detaching its object.
  holder->transform().SetParent(&parent->transform());
  auto* a = holder->AddComponent<ManagerA>();

  EXPECT_EQ(ManagerA::instance(), a);
  EXPECT_EQ(holder->transform().parent(), nullptr);
  EXPECT_EQ(holder->scene(), engine::Runtime::kDontDestroyOnLoadScene);
  EXPECT_EQ(calls, std::vector<std::string>{"A.Initialize"});
}

TEST_F(SingletonBases, DuplicatePersistentManagerRemovesOnlyWhatItMust) {
  auto* a = GameObject::Create("First")->AddComponent<ManagerA>();

  // Alone on its object: the whole object goes.
  GameObject* lone = GameObject::Create("Lone");
  lone->AddComponent<ManagerA>();
  // The raw pointer must not be read once the frame has destroyed the object. The Ref can be, and
  // then tests false.
  engine::Ref<GameObject> loneRef(lone);

  // Sharing its object with another persistent manager: only the component goes.
  GameObject* shared = GameObject::Create("Shared");
  // ManagerB goes in first, so the object already has another persistent manager to keep when the
  // duplicate ManagerA arrives.
  auto* b = shared->AddComponent<ManagerB>();
  shared->AddComponent<ManagerA>();
  engine::Ref<GameObject> sharedRef(shared);

  runner.Frame();
  EXPECT_FALSE(loneRef);
  // Fatal on failure, because the next lines dereference shared.
  ASSERT_TRUE(sharedRef);
  EXPECT_EQ(shared->GetComponent<ManagerA>(), nullptr);
  EXPECT_EQ(shared->GetComponent<ManagerB>(), b);
  EXPECT_EQ(ManagerA::instance(), a);
  EXPECT_EQ(ManagerB::instance(), b);
  // One A.Initialize and no A.Shutdown: the two rejected duplicates ran neither hook.
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Initialize", "B.Initialize"}));
}

TEST_F(SingletonBases, DestroyedPersistentManagerFreesTheSlotForTheNext) {
  auto* first = GameObject::Create("First")->AddComponent<ManagerA>();
  engine::Destroy(&first->gameObject());
  runner.Frame();
  EXPECT_EQ(ManagerA::instance(), nullptr);

  auto* next = GameObject::Create("Next")->AddComponent<ManagerA>();
  EXPECT_EQ(ManagerA::instance(), next);
  // The last A.Initialize belongs to next. It comes after the first manager's Shutdown, so the two
  // never overlap.
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Initialize", "A.Shutdown", "A.Initialize"}));
}

TEST_F(SingletonBases, MiswiredPersistentManagerLogsAndNeverEvictsTheRealInstance) {
  LogCapture cap;
  auto* wrong = GameObject::Create("Wrong")->AddComponent<Miswired>();
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error,
                           "PersistentBehaviour could not cast to singleton_test::ManagerA"));
  // The failed cast leaves the slot null, so a proper manager can still take it.
  EXPECT_EQ(ManagerA::instance(), nullptr);

  auto* real = GameObject::Create("Real")->AddComponent<ManagerA>();
  // Destroyed only once real holds the slot. The wrong component is torn down through the same
  // ManagerA base and must not clear a slot that another object owns.
  engine::Destroy(wrong);
  runner.Frame();
  EXPECT_EQ(ManagerA::instance(), real);
}

TEST(SingletonBasesLifetime, SlotsReadEmptyOnceTheirRuntimeIsGone) {
  calls.clear();
  {
    // A local runner in place of the fixture's, because the runtime has to end in the middle of
    // the test.
    Runner runner;
    GameObject::Create("M")->AddComponent<ManagerA>();
    GameObject::Create("S")->AddComponent<SceneThing>();
    Korvane::MonoSingleton<SelfMade>::Instance();
  }
  EXPECT_EQ(ManagerA::instance(), nullptr);
  EXPECT_EQ(SceneThing::instance(), nullptr);
  // Ending the runtime also shuts the manager down, though nobody called Destroy.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "A.Shutdown"), calls.end());

  // With a new runtime, Instance() must answer again and not stay empty after the old one ended.
  Runner next;
  EXPECT_NE(SelfMade::Instance(), nullptr);
}

TEST_F(SingletonBases, SceneSingletonDuplicateDestroysItsObjectAndLogs) {
  LogCapture cap;
  GameObject* parent = GameObject::Create("Level");
  GameObject* holder = GameObject::Create("Thing");
  holder->transform().SetParent(&parent->transform());
  auto* first = holder->AddComponent<SceneThing>();
  EXPECT_TRUE(first->isInitialized());
  // Stays in its scene, under its parent.
  EXPECT_EQ(holder->transform().parent(), &parent->transform());
  EXPECT_NE(holder->scene(), engine::Runtime::kDontDestroyOnLoadScene);

  GameObject* dup = GameObject::Create("Dup");
  dup->AddComponent<SceneThing>();
  engine::Ref<GameObject> dupRef(dup);
  // The error is there before any frame has run, while the removal of the object is checked only
  // after one.
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error,
                           "Multiple instances of singleton_test::SceneThing detected"));
  runner.Frame();
  EXPECT_FALSE(dupRef);
  EXPECT_EQ(SceneThing::instance(), first);

  engine::Destroy(holder);
  runner.Frame();
  EXPECT_EQ(SceneThing::instance(), nullptr);
  // A single pair, both from first: the duplicate was turned away before Initialize, and
  // destroying it ran no Shutdown.
  EXPECT_EQ(calls, (std::vector<std::string>{"Scene.Initialize", "Scene.Shutdown"}));
}

TEST_F(SingletonBases, SelfCreatingSingletonMakesAndRemakesItsHolder) {
  SelfMade* first = SelfMade::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(SelfMade::Instance(), first);
  EXPECT_EQ(first->seenInAwake, first);
  EXPECT_EQ(first->gameObject().name(), "SelfMade");
  EXPECT_EQ(first->gameObject().scene(), engine::Runtime::kDontDestroyOnLoadScene);
  EXPECT_EQ(engine::FindObjectsOfType<SelfMade>().size(), 1u);
  // Read while the component is alive, since first must not be dereferenced after the frame below.
  int firstId = first->GetInstanceID();

  // Holder destroyed by someone else (freed memory may be reused, so compare ids).
  engine::Destroy(&first->gameObject());
  runner.Frame();
  SelfMade* second = SelfMade::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->GetInstanceID(), firstId);
  EXPECT_EQ(second->gameObject().name(), "SelfMade");
  int secondId = second->GetInstanceID();

  // Only the component destroyed: the holder is replaced, not answered empty.
  engine::Destroy(second);
  runner.Frame();
  SelfMade* third = SelfMade::Instance();
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third->GetInstanceID(), secondId);
  // One more frame before counting, so that a holder whose removal is still pending does not
  // count.
  runner.Frame();
  EXPECT_EQ(engine::FindObjectsOfType<SelfMade>().size(), 1u);

  // Same frame as DestoryInstance: a new one at once, the old holder goes at the frame's end.
  SelfMade::DestoryInstance();
  SelfMade* fourth = SelfMade::Instance();
  ASSERT_NE(fourth, nullptr);
  // Comparing addresses works here because the old holder lives until the frame ends, so its
  // memory cannot have been reused.
  EXPECT_NE(fourth, third);
  runner.Frame();
  EXPECT_EQ(engine::FindObjectsOfType<SelfMade>().size(), 1u);
}

TEST(PlainSingleton, LivesFromFirstAccessUntilDestroyInstance) {
  // The instance is shared by the whole process, so this holds only if earlier users destroyed it.
  // That is why the test ends with DestroyInstance.
  EXPECT_FALSE(Plain::HasInstance());
  auto first = Plain::Instance();
  first->value = 7;
  EXPECT_TRUE(Plain::HasInstance());
  EXPECT_EQ(Plain::Instance(), first);

  Plain::DestroyInstance();
  EXPECT_FALSE(Plain::HasInstance());
  EXPECT_EQ(first->value, 7);  // an old holder keeps its object
  auto second = Plain::Instance();
  // first still owns the old object, so the new one cannot have been given the same address.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->value, 0);
  Plain::DestroyInstance();
}

}  // namespace singleton_test
