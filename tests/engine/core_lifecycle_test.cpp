/*
 * Components record their callbacks in a journal, and the tests compare it with the expected
 * order. The fixture points the shared journal at its own log before each test and detaches it
 * afterwards. A typical test creates objects, clears the entries from setup, runs frames of chosen
 * length and reads what was added. Creation, activation and enabling call back at once, whereas
 * Start, the updates and destruction wait for a frame. Tests that need a count or a spawn define
 * their own small component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/testing/Runner.h"

using engine::Component;
using engine::GameObject;
using engine::testing::Runner;

namespace {

// This is null outside a running test, so a Recorder must check it before writing.
std::vector<std::string>* journal = nullptr;

// Entries read "tag:callback". The tag tells several recorders apart in one log.
struct Recorder : Component {
  std::string tag;
  explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
  void Log(const char* what) {
    if (journal) journal->push_back(tag + ":" + what);
  }
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override { Log("Update"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
};

// It has no callbacks, so it can be counted and searched for without adding to the journal.
struct Passive : Component {};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { journal = &log; }
  // TearDown runs before the fixture's members are destroyed, so callbacks made while the runner
  // shuts down find a null journal.
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> log;
  Runner runner;
};

}  // namespace

TEST_F(Lifecycle, OrderOfCallbacksOverAFrame) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  // Both entries are there before any frame: AddComponent itself makes these calls on an active
  // object.
  EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  log.clear();
  runner.Frame(0.02);  // exactly one fixed step
  EXPECT_EQ(log, (std::vector<std::string>{"r:Start", "r:FixedUpdate", "r:Update", "r:LateUpdate"}));
  log.clear();
  engine::Destroy(go);
  EXPECT_TRUE(log.empty()) << "destroy is deferred";
  // A frame of 0.001 s is too short for a fixed step, so FixedUpdate is missing. The object still
  // gets its updates and is removed only after them.
  runner.Frame(0.001);
  EXPECT_EQ(log, (std::vector<std::string>{"r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"}));
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeUntilActivated) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Recorder>();
  runner.Frames(3);
  EXPECT_TRUE(log.empty());
  go->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
  // A second activation enables the component again but must not repeat Awake, which runs once in
  // its life.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(log.back(), "r:OnEnable");
  EXPECT_EQ(std::count(log.begin(), log.end(), "r:Awake"), 1);
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c");
  child->transform().SetParent(&parent->transform());
  child->AddComponent<Recorder>("c");
  log.clear();
  parent->SetActive(false);
  // The child's own flag stays true; only its state in the hierarchy follows the parent.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
  // Re-parenting under an active root re-enables it.
  child->transform().SetParent(nullptr);
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_EQ(log.back(), "c:OnEnable");
}

TEST_F(Lifecycle, DisabledComponentSkipsStartAndUpdateUntilEnabled) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  r->set_enabled(false);
  // The component was enabled when added, so Awake, OnEnable and OnDisable are already in the log
  // and are dropped here.
  log.clear();
  runner.Frames(2);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(std::find(log.begin(), log.end(), "r:Start") == log.end());
  r->set_enabled(true);
  runner.Frame();
  EXPECT_NE(std::find(log.begin(), log.end(), "r:Start"), log.end());
}

TEST_F(Lifecycle, RefReadsNullAfterDestroyAndDestroyTakesChildren) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c");
  child->transform().SetParent(&parent->transform());
  engine::Ref<GameObject> refParent(parent), refChild(child);
  // The three references cover the destroyed object, its child and a component on that child, and
  // all of them must read null after the frame.
  engine::Ref<Recorder> refComp(child->AddComponent<Recorder>("c"));
  engine::Destroy(parent);
  EXPECT_TRUE(refParent) << "still alive until the end of the frame";
  runner.Frame();
  EXPECT_FALSE(refParent);
  EXPECT_FALSE(refChild);
  EXPECT_FALSE(refComp);
  EXPECT_EQ(log.back(), "c:OnDestroy");
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  go->AddComponent<Passive>();
  engine::Destroy(r);
  // Lookups skip the component as soon as it is marked, although its removal waits for the frame.
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr) << "reads missing at once";
  runner.Frame();
  EXPECT_EQ(go->components().size(), 2u);  // transform + passive
  EXPECT_NE(go->GetComponent<Passive>(), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyUsesScaledTime) {
  GameObject* go = GameObject::Create("a");
  engine::Ref<GameObject> ref(go);
  engine::Destroy(go, 1.0f);
  engine::Time::set_timeScale(0.5f);
  // At 0.75 s of scaled time the one-second delay is not over. The next 40 frames add 0.6 s real,
  // or 0.3 s scaled, for a total of 1.05 s.
  runner.Frames(100, 0.015);  // 1.5 s real = 0.75 s scaled
  EXPECT_TRUE(ref);
  runner.Frames(40, 0.015);
  EXPECT_FALSE(ref);
}

// An object created inside Update gets Awake and OnEnable on the spot, but no Start or update of
// its own in that frame.
TEST_F(Lifecycle, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawner : Component {
    bool spawned = false;
    void Update() override {
      // Without this flag each frame would add another object, and the log would hold more than
      // one.
      if (spawned) return;
      spawned = true;
      GameObject::Create("late")->AddComponent<Recorder>("late");
    }
  };
  GameObject::Create("s")->AddComponent<Spawner>();
  runner.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
  log.clear();
  runner.Frame();
  EXPECT_EQ(log.front(), "late:Start");
}

TEST_F(Lifecycle, FixedStepsFollowScaledTimeWithCappedAccumulator) {
  struct Counter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  // With fixed steps of 0.02 s, 0.1 s gives 5 steps. A time scale of 0 then adds none, however
  // many frames run.
  runner.Frames(10, 0.01);  // 0.1 s
  EXPECT_EQ(c->fixed, 5);
  engine::Time::set_timeScale(0);
  runner.Frames(10, 0.01);
  EXPECT_EQ(c->fixed, 5);
  engine::Time::set_timeScale(1);
  runner.Frame(10.0);  // a long stall is capped at maximumDeltaTime
  // Of the 10 s stall only 16 steps, or 0.32 s, are simulated; the rest is dropped and not caught
  // up later.
  EXPECT_EQ(c->fixed, 5 + 16);
}

TEST_F(Lifecycle, FindersAndTags) {
  GameObject* a = GameObject::Create("a");
  a->set_tag("Player");
  a->AddComponent<Passive>();
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Passive>();
  b->SetActive(false);
  // Searches skip inactive objects unless the argument is true, and Find by name skips them as
  // well.
  EXPECT_EQ(engine::FindObjectsOfType<Passive>().size(), 1u);
  EXPECT_EQ(engine::FindObjectsOfType<Passive>(true).size(), 2u);
  EXPECT_EQ(GameObject::Find("a"), a);
  EXPECT_EQ(GameObject::Find("b"), nullptr);
  EXPECT_TRUE(a->CompareTag("Player"));
}

TEST_F(Lifecycle, ApplicationEventsReachEnabledComponents) {
  struct App : Component {
    std::vector<std::string> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
  };
  auto* app = GameObject::Create("a")->AddComponent<App>();
  // The events are delivered inside these calls, so no frame is needed before reading the list.
  runner.runtime().SendApplicationFocus(false);
  runner.runtime().SendApplicationPause(true);
  runner.runtime().SendApplicationPause(false);
  runner.runtime().SendApplicationQuit();
  EXPECT_EQ(app->seen, (std::vector<std::string>{"blur", "pause", "resume", "quit"}));
}
