/*
 * Exercises the bridge that lets engine code call Java-style classes by name, using a class
 * written in C++ and entered in the registry before the tests run. AndroidJavaClass reaches its
 * static methods and fields, and AndroidJavaObject its instances. Arguments and answers travel as
 * JavaValue and are converted at each end, and a wrong name, type or argument becomes an
 * AndroidJavaException. The last tests cover the task threads, which run work in posting order and
 * outlive a task that throws.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/java/AndroidJavaClass.h"
#include "engine/java/AndroidJavaObject.h"
#include "engine/java/JavaThreads.h"
#include "engine/testing/LogCapture.h"

using namespace engine;

namespace {

// A small Java class: a counter object with a static registry field.
class Counter : public JavaInstance {
 public:
  explicit Counter(int start) : JavaInstance("test.bridge.Counter"), value_(start) {
    // Answers the new total and keeps it: a counter started at 5 gives 7 after adding 2, and 8
    // after adding 1 more.
    Define("add", [this](const JavaArgs& a) { return JavaValue{value_ += JavaArg<int>(a, 0)}; });
    Define("name", [](const JavaArgs&) { return JavaValue{std::string("counter")}; });
    // Needs the instance to be owned by a shared_ptr already, which the construct function below
    // ensures with make_shared.
    Define("self", [this](const JavaArgs&) { return JavaValue{shared_from_this()}; });
  }

 private:
  std::int32_t value_;
};

// Shared by the whole process: a test that sets it through the bridge leaves the new value behind.
std::string g_label = "initial";

// Runs while statics are initialised, so the class is known before the first test starts. The
// result is kept so that a test can check that registration worked.
const bool registered = [] {
  JavaClassDefinition d;
  d.name = "test.bridge.Counter";
  d.staticMethods["twice"] = [](const JavaArgs& a) { return JavaValue{2 * JavaArg<std::int64_t>(a, 0)}; };
  d.staticMethods["nothing"] = [](const JavaArgs&) { return JavaValue{}; };
  d.staticMethods["fail"] = [](const JavaArgs&) -> JavaValue {
    throw AndroidJavaException("java.lang.IllegalStateException: broken");
  };
  d.staticFields["label"] = {[] { return JavaValue{g_label}; },
                             [](const JavaValue& v) { g_label = FromJava<std::string>(v); }};
  // The empty second entry means there is no setter, which makes the field read-only: SetStatic on
  // it throws.
  d.staticFields["VERSION"] = {[] { return JavaValue{std::int32_t{3}}; }, {}};
  d.construct = [](const JavaArgs& a) -> JavaRef {
    // Without an argument the counter starts at 0.
    return std::make_shared<Counter>(a.empty() ? 0 : JavaArg<int>(a, 0));
  };
  return JavaRegistry::Register(std::move(d));
}();

}  // namespace

TEST(JavaBridgeTest, StaticCallsAndFields) {
  ASSERT_TRUE(registered);
  AndroidJavaClass cls("test.bridge.Counter");
  EXPECT_EQ(cls.CallStatic<std::int64_t>("twice", std::int64_t{21}), 42);
  EXPECT_EQ(cls.CallStatic<std::string>("nothing"), "");  // a null String reads empty
  EXPECT_EQ(cls.GetStatic<int>("VERSION"), 3);
  cls.SetStatic("label", "changed");
  EXPECT_EQ(cls.GetStatic<std::string>("label"), "changed");
  // The argument has the right type, so the throw comes from the missing setter alone.
  EXPECT_THROW(cls.SetStatic("VERSION", 4), AndroidJavaException);
  EXPECT_THROW(cls.GetStatic<int>("missing"), AndroidJavaException);
  EXPECT_THROW(cls.CallStatic("missing"), AndroidJavaException);
  EXPECT_THROW(cls.CallStatic("fail"), AndroidJavaException);
  // A wrong answer type is an error, not a silent zero.
  EXPECT_THROW(cls.GetStatic<std::string>("VERSION"), AndroidJavaException);
}

TEST(JavaBridgeTest, UnknownClassesAndRegistrationTwiceAreRefused) {
  EXPECT_THROW(AndroidJavaClass("test.bridge.Nope"), AndroidJavaException);
  EXPECT_THROW(AndroidJavaObject::New("test.bridge.Nope"), AndroidJavaException);
  engine::testing::LogCapture cap;
  JavaClassDefinition again;
  again.name = "test.bridge.Counter";
  // The name is taken, so the first definition stays and the attempt is logged as an error instead
  // of thrown.
  EXPECT_FALSE(JavaRegistry::Register(std::move(again)));
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "test.bridge.Counter"));
}

TEST(JavaBridgeTest, ObjectsAndInstanceCalls) {
  AndroidJavaObject counter = AndroidJavaObject::New("test.bridge.Counter", 5);
  ASSERT_FALSE(counter.isNull());
  EXPECT_EQ(counter.className(), "test.bridge.Counter");
  EXPECT_EQ(counter.Call<int>("add", 2), 7);
  // An object answer is the same Java object, state included.
  AndroidJavaObject same = counter.Call<AndroidJavaObject>("self");
  // Compares the underlying instances, not the wrappers: a copy would have its own total and drift
  // apart from the original.
  EXPECT_EQ(same.raw(), counter.raw());
  EXPECT_EQ(same.Call<int>("add", 1), 8);
  EXPECT_THROW(counter.Call("missing"), AndroidJavaException);
  EXPECT_THROW(counter.Call<int>("add"), AndroidJavaException);         // missing argument
  EXPECT_THROW(counter.Call<int>("add", "two"), AndroidJavaException);  // wrong argument type
  // A default object refers to nothing, and calling on it throws like any other bad call.
  AndroidJavaObject none;
  EXPECT_THROW(none.Call("add", 1), AndroidJavaException);
}

TEST(JavaBridgeTest, WorkerAndUiThreadsRunTasksInOrderOffTheMainThread) {
  ManualClock clock;
  Runtime runtime(clock);
  std::mutex m;
  std::vector<int> workerOrder, uiOrder;
  std::atomic<bool> workerOff{false}, uiOff{false};
  const auto mainId = std::this_thread::get_id();
  for (int i = 0; i < 20; ++i) {
    // The index is captured by value because the loop goes on before the task runs; the rest is
    // captured by reference, so the locals must outlive the tasks.
    JavaThreads::RunOnWorker([&, i] {
      std::lock_guard l(m);
      workerOrder.push_back(i);
      // Every task overwrites this, so the final value is what the last one saw.
      workerOff = std::this_thread::get_id() != mainId && JavaThreads::Current().worker().IsCurrentThread();
    });
    JavaThreads::RunOnUiThread([&, i] {
      std::lock_guard l(m);
      uiOrder.push_back(i);
      uiOff = std::this_thread::get_id() != mainId && JavaThreads::Current().ui().IsCurrentThread();
    });
  }
  // Both queues must be empty before the vectors are read without the lock and before the locals
  // go out of scope.
  JavaThreads::Current().worker().WaitIdle();
  JavaThreads::Current().ui().WaitIdle();
  std::vector<int> expected(20);
  for (int i = 0; i < 20; ++i) expected[i] = i;
  EXPECT_EQ(workerOrder, expected);
  EXPECT_EQ(uiOrder, expected);
  EXPECT_TRUE(workerOff);
  EXPECT_TRUE(uiOff);
}

TEST(JavaBridgeTest, AFailingTaskIsLoggedAndTheNextStillRuns) {
  engine::testing::LogCapture cap;
  JavaLooper looper("test-looper");
  bool ran = false;
  // An exception that left the thread's function would end the process, so the looper has to catch
  // it for each task, log it and carry on.
  looper.Post([] { throw AndroidJavaException("boom"); });
  looper.Post([&] { ran = true; });
  // The plain bool is read after this wait, when the looper has finished writing it.
  looper.WaitIdle();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(cap.Contains(LogLevel::Exception, "boom"));
}
