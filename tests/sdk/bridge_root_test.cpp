// The bridge root and its usage, A/B and utility bridges against the stand-in SDK.
#include <gtest/gtest.h>

#include "SdkTestSupport.h"
#include "android/JavaCollections.h"
#include "engine/core/MainThreadDispatcherComponent.h"
#include "engine/core/Runtime.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Screen.h"
#include "sdk/Utility.h"
#include "sdk/Velmo.h"

namespace {

using android::JavaBox;
using android::JavaHashMap;
using engine::JavaRef;
using engine::JavaValue;
using Velmo::Dictionary;
using Velmo::Utility;

class BridgeRootTest : public ::testing::Test, public sdktest::SdkWorld {};

// Gives null in three cases: the key is missing, its value is not an object reference, or the
// object is not a JavaBox. Callers therefore assert on the pointer before they use it. The box
// belongs to the map, so the pointer must not outlive it.
const JavaBox* BoxAt(const JavaHashMap& map, const std::string& key) {
  auto it = map.entries().find(key);
  if (it == map.entries().end()) return nullptr;
  auto* ref = std::get_if<JavaRef>(&it->second);
  return ref ? dynamic_cast<const JavaBox*>(ref->get()) : nullptr;
}

TEST_F(BridgeRootTest, TheRootIsMadeOnceWithOneDispatcherKeptAcrossLoads) {
  Velmo::Velmo& first = Velmo::Velmo::Instance();
  EXPECT_EQ(&Velmo::Velmo::Instance(), &first);
  EXPECT_EQ(&Velmo::ABTest::Instance(), &first.ABTest());
  const auto dispatchers = engine::Runtime::Current().FindObjectsOfType<engine::MainThreadDispatcherComponent>();
  ASSERT_EQ(dispatchers.size(), 1u);
  EXPECT_EQ(dispatchers[0]->gameObject().scene(), engine::Runtime::kDontDestroyOnLoadScene);
  // The component in the scene and the root must hold the same queue, or work posted through the
  // root would sit in a queue the component does not have.
  EXPECT_EQ(dispatchers[0]->queue(), first.dispatcher());
  // The usage manager and the A/B manager were fetched: records and diversions reach the SDK.
  first.Usage().record("path_main", Velmo::TextDictionary{{"a", "b"}});
  first.ABTest().triggerDiversion("DIV_PRESET_1");
  ASSERT_EQ(device().Records().size(), 1u);
  EXPECT_EQ(device().Records()[0].values, (std::map<std::string, std::string>{{"a", "b"}}));
  EXPECT_EQ(device().TriggeredDiversions(), std::vector<std::string>{"DIV_PRESET_1"});
}

TEST_F(BridgeRootTest, Dictionary2MapBoxesNumbersAndNestsDictionaries) {
  // The C++ type of each value picks the Java box, so the explicit int32_t, int64_t and the f
  // suffix matter: 0.5f becomes a Float while 2.25 becomes a Double.
  const Dictionary dict{{"i", std::int32_t{3}},
                        {"f", 0.5f},
                        {"d", 2.25},
                        {"b", true},
                        {"t", "text"},
                        {"n", nullptr},
                        {"nested", Dictionary{{"l", std::int64_t{1}}}},
                        {"empty", Dictionary{}}};
  engine::AndroidJavaObject map = Utility::Dictionary2Map(dict);
  auto* m = dynamic_cast<const JavaHashMap*>(map.raw().get());
  ASSERT_NE(m, nullptr);
  struct Case {
    const char* key;
    const char* boxClass;
    JavaValue value;
  };
  // 0.5 and 2.25 have exact binary forms, so the boxed values can be compared with plain equality.
  for (const Case& c : {Case{"i", "java.lang.Integer", std::int32_t{3}}, Case{"f", "java.lang.Float", 0.5f},
                        Case{"d", "java.lang.Double", 2.25}, Case{"b", "java.lang.Boolean", true}}) {
    SCOPED_TRACE(c.key);
    const JavaBox* box = BoxAt(*m, c.key);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->className(), c.boxClass);
    EXPECT_EQ(box->value(), c.value);
  }
  EXPECT_EQ(m->entries().at("t"), JavaValue{std::string("text")});
  // A null keeps its key and is stored as an empty JavaValue; at() would throw if the key had been
  // dropped.
  EXPECT_EQ(m->entries().at("n"), JavaValue{});
  auto nested = dynamic_cast<const JavaHashMap*>(std::get<JavaRef>(m->entries().at("nested")).get());
  ASSERT_NE(nested, nullptr);
  ASSERT_NE(BoxAt(*nested, "l"), nullptr);
  EXPECT_EQ(BoxAt(*nested, "l")->className(), "java.lang.Long");
  EXPECT_EQ(BoxAt(*nested, "l")->value(), JavaValue{std::int64_t{1}});
  auto empty = dynamic_cast<const JavaHashMap*>(std::get<JavaRef>(m->entries().at("empty")).get());
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->entries().empty());
  // Read back through the map's key set.
  EXPECT_EQ(Utility::JListToDictionary(map).at("i"), "3");
}

TEST_F(BridgeRootTest, SlotListsBecomeJavaIntegerListsInOrder) {
  engine::AndroidJavaObject list = Utility::ToJavaAnyList(std::vector<int>{862002, 862004});
  EXPECT_EQ(android::JavaIntList(JavaValue{list.raw()}), (std::vector<int>{862002, 862004}));
  EXPECT_EQ(list.Call<int>("size"), 2);
}

TEST_F(BridgeRootTest, SspReportsPassTheSspIdFirstAndUnknownTypesSendNothing) {
  Velmo::Usage& usage = Velmo::Velmo::Instance().Usage();
  // Drops calls made before this point, so the emptiness check below covers only the two sspSend
  // calls.
  adverts().ClearCalls();
  // The second argument is the report type. 0 and 5 match no report, while 1, used further down,
  // sends an SSP request and no click.
  usage.sspSend(7, 0, 3, "p");
  usage.sspSend(7, 5, 3, "p");
  EXPECT_TRUE(adverts().Calls().empty());
  usage.sendSSPClick(7, 3, "pid");
  usage.sspSend(7, 1, 3, "pid");
  auto clicks = adverts().CallsOf("sendSSPClick");
  ASSERT_EQ(clicks.size(), 1u);
  // The bridge method takes 7 before 3, but the Java call receives 3 before 7. Swapping either
  // side alone would report the wrong pair without any type error.
  EXPECT_EQ(clicks[0].args, (engine::JavaArgs{std::int32_t{3}, std::int32_t{7}, std::string("pid")}));
  EXPECT_EQ(adverts().CallsOf("sendSSPRequest").size(), 1u);
}

// The diagonal is sqrt(1080² + 2400²), about 2632 pixels, and dividing it by the density gives
// inches. The turn at 7 inches therefore falls near 376 dpi for this screen. A density of 0 cannot
// be divided by and counts as a phone.
TEST_F(BridgeRootTest, DeviceTypeTurnsAtASevenInchDiagonal) {
  EXPECT_EQ(Utility::iOSDeviceType(1080, 2400, 400), "AndroidPhone");  // about 6.58 inches
  EXPECT_EQ(Utility::iOSDeviceType(1080, 2400, 300), "AndroidPad");    // about 8.77 inches
  EXPECT_EQ(Utility::iOSDeviceType(1080, 2400, 0), "AndroidPhone") << "an unknown density";
  engine::Screen::SetResolution(1080, 2400);
  engine::Screen::SetDpi(300);
  EXPECT_EQ(Utility::iOSDeviceType(), "AndroidPad");
}

TEST_F(BridgeRootTest, DailyAdvertCountsStartAtZeroEachDay) {
  sdktest::FixedClock clock;
  clock.Install();
  // The two moments are only 90 minutes apart, so the count must depend on the calendar date and
  // not on elapsed time.
  clock.SetLocal(2026, 12, 18, 23, 0);
  // Despite its name, the setter takes no count: each call adds one to today's number for this
  // slot.
  Utility::SetAdShowCount(862001);
  Utility::SetAdShowCount(862001);
  EXPECT_EQ(Utility::GetAdShownCount(862001), 2);
  // The key holds month, day, year and slot, so after midnight the lookup uses a different key,
  // where no count has been stored yet.
  EXPECT_EQ(Utility::AdShowCountKey(862001), "12_18_2026_862001");
  clock.SetLocal(2026, 12, 19, 0, 30);
  EXPECT_EQ(Utility::GetAdShownCount(862001), 0);
}

TEST_F(BridgeRootTest, TimestampsAreUtc) {
  sdktest::FixedClock clock;
  clock.Install(3600);  // a zone east of UTC changes nothing
  clock.SetUnixMs(1'700'000'000'123);
  // The milliseconds are cut off: 1,700,000,000,123 ms gives 1,700,000,000 s.
  EXPECT_EQ(Utility::getUnixTimestamp(), 1'700'000'000);
  EXPECT_EQ(Utility::getMillsTimestamp(), 1'700'000'000'123);
}

TEST_F(BridgeRootTest, QueriesReachTheSdkHelpers) {
  EXPECT_EQ(Utility::GetChannelCode(), android::AndroidDevice::kChannelCode);
  EXPECT_FALSE(Utility::GetAuthToken().empty());
  EXPECT_TRUE(Utility::isAppInstalled(android::AndroidDevice::kPackageName));
  EXPECT_EQ(Utility::Dictionary2Json({{"a", std::int32_t{1}}, {"b", Dictionary{{"c", "d"}}}}), R"({"a":1,"b":{"c":"d"}})");
}

}  // namespace
