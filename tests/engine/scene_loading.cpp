// Scene loading: wake order, synchronous and background loads, single and additive modes,
// unloads, their events, and failures that end with an error instead of a hang.

#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/testing/LogCapture.h"
#include "scene_support.h"

#include <gmock/gmock.h>

namespace scenetest {

// One list for the whole process, created on first use. It outlives each test and each runtime,
// which is why the fixture clears it.
std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Records its lifecycle and what it could see of the file when it woke.
class Wakeful : public engine::Component {
 public:
  int value = 0;
  // In the scene file this is the id of another component; the loader turns it into a live
  // reference.
  engine::Ref<Wakeful> other;

  // The strings are the keys under "fields" in the scene files. Changing one here without the JSON
  // would leave that field at its default.
  void Serialize(engine::Fields& f) override {
    f("value", value);
    f("other", other);
  }
  // Reads through the reference on purpose. The line comes out right only if both the link and the
  // fields of its target were set before any object woke.
  void Awake() override {
    Journal().push_back("awake " + name() + " value=" + std::to_string(value) +
                        " other=" + (other ? std::to_string(other->value) : "none"));
  }
  void OnEnable() override { Journal().push_back("enable " + name()); }
  void Start() override { Journal().push_back("start " + name()); }
  void OnDestroy() override { Journal().push_back("destroy " + name()); }
};
// Registration ties the class to the "type" name in the JSON, so the loader can create it.
ENGINE_COMPONENT(Wakeful);

}  // namespace scenetest

namespace {

using engine::AsyncOperation;
using engine::LoadSceneMode;
using engine::Scene;
using engine::SceneManager;
using engine::testing::LogCapture;
using scenetest::Journal;
using ::testing::ElementsAre;

// Builds a scene with a single Wakeful object. The name goes into the JSON unescaped, so it must
// contain no quotes or backslashes. Each scene reuses ids 1 and 2, which works because ids belong
// to their own file.
std::string OneObject(const std::string& name, int value = 0) {
  return R"({"objects": [{"id": 1, "name": ")" + name +
         R"(", "components": [{"type": "Wakeful", "id": 2, "fields": {"value": )" +
         std::to_string(value) + "}}]}]}";
}

class SceneLoading : public scenetest::SceneTest {
 protected:
  SceneLoading() {
    // The journal is static and still holds the lines of the previous test.
    Journal().clear();
    // The position in this list is the build index: Boot is 0 and Level is 1. Gone is listed but
    // has no file, and Bad gets a broken one below, which gives two different ways for a load to
    // fail.
    res.Write("Scenes/build.json", R"({"scenes": ["Boot", "Level", "Hub", "Master", "Bad", "Gone"]})");
    res.Write("Scenes/Boot.json", OneObject("BootObject", 1));
    res.Write("Scenes/Hub.json", OneObject("HubObject", 2));
    res.Write("Scenes/Master.json", OneObject("MasterObject", 3));
    // The first object refers forward to a component of the second; one child starts inactive.
    res.Write("Scenes/Level.json", R"({"objects": [
      {"id": 1, "name": "First", "transform": {"position": [1, 2, 3]},
       "components": [{"type": "Wakeful", "id": 2, "fields": {"value": 1, "other": 4}}]},
      {"id": 3, "name": "Second",
       "components": [{"type": "Wakeful", "id": 4, "fields": {"value": 2, "other": 2}},
                      {"type": "NoSuchType", "id": 6}]},
      {"id": 5, "name": "Hidden", "parent": 1, "active": false,
       "components": [{"type": "Wakeful", "fields": {"value": 5}}]}
    ]})");
    // Cut off in the middle of an object, so the file can be read but not parsed.
    res.Write("Scenes/Bad.json", R"({"objects": [ {"id": 1, )");
  }

  // Names the loaded scenes in the order the manager holds them, leaving out those that are
  // present but not loaded.
  std::vector<std::string> LoadedNames() {
    std::vector<std::string> names;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
      if (Scene s = SceneManager::GetSceneAt(i); s.isLoaded()) names.push_back(s.name());
    return names;
  }
};

TEST_F(SceneLoading, ObjectsWakeOnlyAfterEveryFieldAndReferenceOfTheFileIsSet) {
  LogCapture cap;
  Scene level = SceneManager::LoadScene("Level", LoadSceneMode::Single);
  ASSERT_TRUE(level.IsValid());
  EXPECT_TRUE(level.isLoaded());
  EXPECT_EQ(level.buildIndex(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene(), level);
  // First refers to component 4, which comes later in the file, and already sees its value 2. Each
  // object gets its awake and enable together before the next one wakes. Hidden is absent because
  // it is inactive.
  EXPECT_THAT(Journal(), ElementsAre("awake First value=1 other=2", "enable First",
                                     "awake Second value=2 other=1", "enable Second"));
  auto roots = level.GetRootGameObjects();
  // Hidden has a parent, so it is not among the roots.
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->transform().position(), (engine::Vector3{1, 2, 3}));
  // Find on a transform also returns inactive children, which is how the test reaches Hidden.
  engine::Transform* hidden = roots[0]->transform().Find("Hidden");
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->gameObject().activeSelf());
  EXPECT_EQ(hidden->gameObject().scene(), level.handle());
  // The unknown type is skipped; the object keeps its other components.
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "Scenes/Level.json: object 'Second': unknown component type 'NoSuchType'"));
  EXPECT_NE(roots[1]->GetComponent<scenetest::Wakeful>(), nullptr);

  Journal().clear();
  runner.Frame();
  // Start is left to the first frame after the load, so the load itself wrote no start lines.
  EXPECT_THAT(Journal(), ElementsAre("start First", "start Second"));
  hidden->gameObject().SetActive(true);
  // Setting the object active makes up for what the load held back; its enable line is the last
  // one written.
  EXPECT_EQ(Journal().back(), "enable Hidden");
}

TEST_F(SceneLoading, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  int loadedEvents = 0;
  SceneManager::sceneLoaded().AddListener([&](Scene s, LoadSceneMode mode) {
    ++loadedEvents;
    EXPECT_EQ(s.name(), "Master");
    EXPECT_EQ(mode, LoadSceneMode::Single);
  });
  AsyncOperation op = SceneManager::LoadSceneAsync("Master", LoadSceneMode::Single);
  // Must be set before the first frame, otherwise the scene could activate before the test has
  // looked at the held state.
  op.set_allowSceneActivation(false);
  long long resumedAt = 0;
  // The lambda captures nothing and takes its values as parameters. A coroutine copies parameters
  // into its own frame, while captures stay in the lambda object and would depend on its lifetime.
  auto waiter = [](AsyncOperation o, long long* at) -> engine::Routine {
    co_await o;
    *at = engine::Time::frameCount();
  };
  // A null owner starts the routine on the runtime itself, so no object being destroyed by the
  // single load can stop it.
  runner.runtime().StartRoutine(waiter(op, &resumedAt), nullptr);
  EXPECT_FALSE(op.isDone());
  EXPECT_FALSE(SceneManager::GetSceneByName("Master").isLoaded());

  // Blocks until the worker has parsed the file. Without it, the frames below could run before the
  // parse is done and the result would depend on timing.
  SceneManager::WaitForParses();
  runner.Frames(10);
  // Progress stops at 0.9 although the file is parsed; the remaining tenth stands for activation.
  EXPECT_FLOAT_EQ(op.progress(), 0.9f);
  EXPECT_FALSE(op.isDone());
  EXPECT_EQ(engine::GameObject::Find("MasterObject"), nullptr);
  EXPECT_EQ(loadedEvents, 0);

  op.set_allowSceneActivation(true);
  // Read before the next frame, so the load completes in frame released + 1.
  long long released = engine::Time::frameCount();
  runner.Frame();
  EXPECT_TRUE(op.isDone());
  EXPECT_FALSE(op.failed());
  EXPECT_FLOAT_EQ(op.progress(), 1.0f);
  EXPECT_NE(engine::GameObject::Find("MasterObject"), nullptr);
  EXPECT_EQ(loadedEvents, 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Master");
  runner.Frame();
  // Frame released + 1 finishes the load and the routine follows in released + 2, so code that
  // awaits a load runs one frame after its objects woke.
  EXPECT_EQ(resumedAt, released + 2);  // the waiting routine resumes in the frame after
}

TEST_F(SceneLoading, SingleLoadReplacesEveryOtherSceneButKeepsObjectsKeptAcrossLoads) {
  SceneManager::LoadScene("Boot", LoadSceneMode::Single);
  auto* keeper = engine::GameObject::Create("Keeper");
  // Moves the object out of Boot into a scene of its own, which a single load leaves alone.
  engine::DontDestroyOnLoad(keeper);
  Scene hub = SceneManager::LoadScene("Hub", LoadSceneMode::Additive);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Boot");  // additive keeps the active scene
  EXPECT_THAT(LoadedNames(), ElementsAre("Boot", "Hub"));
  EXPECT_EQ(keeper->scene(), engine::Runtime::kDontDestroyOnLoadScene);
  EXPECT_EQ(Scene(keeper->scene()).name(), "DontDestroyOnLoad");

  std::vector<std::string> unloaded;
  SceneManager::sceneUnloaded().AddListener([&](Scene s) { unloaded.push_back(s.name()); });
  // Lets the pending Start calls run now, so that they do not turn up in the journal compared
  // below.
  runner.Frame();
  Journal().clear();
  AsyncOperation op = SceneManager::LoadSceneAsync("Master", LoadSceneMode::Single);
  SceneManager::WaitForParses();
  runner.Frame();
  ASSERT_TRUE(op.isDone());
  // The old scenes are torn down before the new one wakes.
  EXPECT_THAT(Journal(), ElementsAre("destroy BootObject", "destroy HubObject",
                                     "awake MasterObject value=3 other=none", "enable MasterObject"));
  EXPECT_THAT(unloaded, ElementsAre("Boot", "Hub"));
  EXPECT_THAT(LoadedNames(), ElementsAre("Master"));
  // The handle from the additive load outlives its scene and reports that it is no longer valid.
  EXPECT_FALSE(hub.IsValid());
  // The same pointer as before shows that the object was kept, not destroyed and built again.
  EXPECT_EQ(engine::GameObject::Find("Keeper"), keeper);
  EXPECT_EQ(engine::GameObject::Find("HubObject"), nullptr);
}

TEST_F(SceneLoading, LoadingASceneResetsTheTimeScale) {
  SceneManager::LoadScene("Boot", LoadSceneMode::Single);
  engine::Time::set_timeScale(0.3f);
  SceneManager::LoadScene("Hub", LoadSceneMode::Additive);
  // Even an additive load, which leaves the other scenes in place, puts the time scale back to 1.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // Lowered again so that the background load has something to reset; otherwise the last check
  // would pass on the value left by the first load.
  engine::Time::set_timeScale(0.3f);
  AsyncOperation op = SceneManager::LoadSceneAsync("Master", LoadSceneMode::Additive);
  SceneManager::WaitForParses();
  runner.Frame();
  ASSERT_TRUE(op.isDone());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(SceneLoading, UnloadFinishesOnTheNextFrameWithItsEvent) {
  SceneManager::LoadScene("Boot", LoadSceneMode::Single);
  SceneManager::LoadScene("Hub", LoadSceneMode::Additive);
  auto* hubObject = engine::GameObject::Find("HubObject");
  // The raw pointer is of no use once the object is destroyed, while the Ref can still be asked.
  engine::Ref<engine::GameObject> ref(hubObject);
  std::vector<std::string> unloaded;
  SceneManager::sceneUnloaded().AddListener([&](Scene s) {
    unloaded.push_back(s.name());
    // The listener still gets a Scene whose name can be read, although it no longer counts as
    // loaded.
    EXPECT_FALSE(s.isLoaded());
  });

  AsyncOperation op = SceneManager::UnloadSceneAsync("Hub");
  EXPECT_FALSE(op.isDone());
  // The scene cannot be found by name from the moment of the request, two frames before the
  // operation is done.
  EXPECT_FALSE(SceneManager::GetSceneByName("Hub").IsValid());
  runner.Frame();
  EXPECT_FALSE(ref);  // gone at the end of the frame it was asked in
  EXPECT_TRUE(unloaded.empty());
  // The unload spans two frames: the objects go in the first, and the event and the finished
  // operation come in the second. Listeners can therefore rely on the objects being gone.
  runner.Frame();
  EXPECT_TRUE(op.isDone());
  EXPECT_FALSE(op.failed());
  EXPECT_THAT(unloaded, ElementsAre("Hub"));
  EXPECT_THAT(LoadedNames(), ElementsAre("Boot"));
}

TEST_F(SceneLoading, UnloadingWhatIsNotLoadedOrTheLastSceneFailsWithAnError) {
  SceneManager::LoadScene("Boot", LoadSceneMode::Single);
  LogCapture cap;
  AsyncOperation unknown = SceneManager::UnloadSceneAsync("Hub");
  // A refused unload is complete on return, without a frame, so waiting for it cannot hang.
  EXPECT_TRUE(unknown.isDone());
  EXPECT_NE(unknown.error().find("'Hub': it is not loaded"), std::string::npos);
  AsyncOperation last = SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene());
  EXPECT_TRUE(last.isDone());
  EXPECT_NE(last.error().find("only loaded scene"), std::string::npos);
  EXPECT_EQ(cap.Count(engine::LogLevel::Error), 2);
  // Refusing to unload the last scene leaves its objects untouched.
  EXPECT_NE(engine::GameObject::Find("BootObject"), nullptr);
}

TEST_F(SceneLoading, UnknownOrMalformedScenesEndWithAnErrorAndALogLineNamingTheFault) {
  struct Case {
    const char* scene;
    const char* fault;
  };
  // The rows fail at three different stages: looking the name up in the build list, parsing the
  // text and reading the file.
  const Case cases[] = {
      {"Nowhere", "scene 'Nowhere' is not in the build list (Scenes/build.json)"},
      {"Bad", "from Scenes/Bad.json: not valid JSON"},
      {"Gone", "from Scenes/Gone.json: the file is missing or unreadable"},
  };
  for (const Case& c : cases) {
    LogCapture cap;
    AsyncOperation op = SceneManager::LoadSceneAsync(c.scene, LoadSceneMode::Additive);
    SceneManager::WaitForParses();
    // The limit of 1.0 turns an operation that would not finish into a failed check instead of an
    // endless loop.
    EXPECT_TRUE(runner.RunUntil([&] { return op.isDone(); }, 1.0)) << c.scene;
    EXPECT_TRUE(op.failed()) << c.scene;
    EXPECT_NE(op.error().find(c.fault), std::string::npos) << op.error();
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, c.fault)) << c.scene;
    // A failed load leaves no half-made scene behind under that name.
    EXPECT_FALSE(SceneManager::GetSceneByName(c.scene).IsValid());

    // Emptied so that the synchronous load has to log the fault itself and cannot pass on the
    // message of the background load.
    cap.Clear();
    EXPECT_FALSE(SceneManager::LoadScene(c.scene, LoadSceneMode::Additive).IsValid());
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, c.fault)) << c.scene;
  }
}

TEST_F(SceneLoading, ADamagedBuildListFailsLoadsWithAnError) {
  // Replaces the list written by the fixture before the first load of this test, so that load
  // meets the damaged text.
  res.Write("Scenes/build.json", "[1, 2");
  LogCapture cap;
  AsyncOperation op = SceneManager::LoadSceneAsync("Boot");
  // Without a usable list the name cannot be resolved, so the operation has already failed on
  // return, with no frame run.
  EXPECT_TRUE(op.failed());
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "Scenes/build.json is not {\"scenes\": [names]}"));
  EXPECT_FALSE(SceneManager::LoadFirstScene());
}

TEST_F(SceneLoading, ARuntimeThatEndsDuringABackgroundParseShutsDownCleanly) {
  // Declared outside the block so that it outlives the runtime that started it and can still be
  // queried afterwards.
  AsyncOperation op;
  {
    engine::testing::Runner other;
    // Points the second runtime at the fixture's files, so that there is a real scene to parse
    // when it ends.
    engine::Application::SetResourcesPath(res.root().string());
    op = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
  }  // the worker is joined; its hand-over is dropped with the runtime
  // No frame took over the parsed scene, so the operation stays unfinished. The empty journal
  // shows that none of its objects woke.
  EXPECT_FALSE(op.isDone());
  EXPECT_TRUE(Journal().empty());
}

TEST_F(SceneLoading, LoadFirstSceneLoadsBuildIndexZero) {
  ASSERT_TRUE(SceneManager::LoadFirstScene());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Boot");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
  // All six names are counted, including Bad and Gone: the list is read without checking the files
  // it names.
  EXPECT_EQ(SceneManager::BuildList().size(), 6u);
}

TEST_F(SceneLoading, ListenersAddedOrRemovedWhileAnEventIsRaised) {
  auto& loaded = SceneManager::sceneLoaded();
  std::vector<std::string> calls;
  // The handles are declared before the listeners that capture them by reference, because they
  // receive their values at different times.
  engine::ListenerHandle second;
  engine::ListenerHandle late;
  loaded.AddListener([&](Scene, LoadSceneMode) {
    calls.push_back("first");
    loaded.RemoveListener(second);  // removed before its turn: skipped
    // Added while the event is being raised, so it has to wait for the next raise: "late" is
    // missing from the calls below.
    late = loaded.AddListener([&](Scene, LoadSceneMode) { calls.push_back("late"); });
  });
  second = loaded.AddListener([&](Scene, LoadSceneMode) { calls.push_back("second"); });
  engine::ListenerHandle self;
  // The listener captures self by reference because its handle is known only after AddListener has
  // returned, well before the event is raised.
  self = loaded.AddListener([&](Scene, LoadSceneMode) {
    calls.push_back("self");
    loaded.RemoveListener(self);  // removing itself while running
  });
  // A throwing listener is logged and must not keep the ones after it from running, which the
  // "after" listener checks.
  loaded.AddListener([&](Scene, LoadSceneMode) { throw std::runtime_error("listener broke"); });
  loaded.AddListener([&](Scene, LoadSceneMode) { calls.push_back("after"); });

  LogCapture cap;
  SceneManager::LoadScene("Boot", LoadSceneMode::Single);
  // "second" was removed by the first listener before its turn, and "late" joined too late for
  // this raise.
  EXPECT_THAT(calls, ElementsAre("first", "self", "after"));
  EXPECT_TRUE(cap.Contains("listener broke"));
  calls.clear();
  // Takes out the listener added during the first raise, which would otherwise be called now.
  loaded.RemoveListener(late);
  SceneManager::LoadScene("Hub", LoadSceneMode::Additive);
  // "self" is gone for good. The first listener removes "second" again, which has no effect, and
  // adds another "late" that again misses the current raise.
  EXPECT_THAT(calls, ElementsAre("first", "after"));
}

}  // namespace
