// The advert bridge: which Java call each operation makes, with what, on which thread; and how
// the proxies bring the answers back to the main thread.
#include <gtest/gtest.h>

#include <thread>

#include "SdkTestSupport.h"
#include "android/JavaCollections.h"
#include "engine/core/Time.h"
#include "engine/java/AndroidJavaProxy.h"
#include "engine/testing/LogCapture.h"
#include "sdk/AdsProxies.h"
#include "sdk/Velmo.h"

namespace {

using engine::JavaArgs;
using engine::JavaRef;
using engine::JavaValue;
using Velmo::Ads;

// One callback object for every interface, noting what reached it, on which thread and frame.
struct Seen : Ads::IOnFetchCallback, Ads::IOnClickCallback, Ads::IOnCloseCallback, Ads::IOnShownCallback,
              Ads::IOnRewardCallback {
  struct Event {
    std::string what;
    std::string thread;
    long long frame;
  };
  // There is no lock here, so callbacks must not arrive on two threads at once.
  std::vector<Event> events;
  void Note(std::string what) {
    // Thread and frame are read when the callback runs, not when it was posted, which is how the
    // tests tell a direct call from one delivered by a later frame.
    events.push_back({std::move(what), engine::JavaLooper::CurrentThreadName(), engine::Time::frameCount()});
  }
  void onSuccess() override { Note("success"); }
  void onFailed() override { Note("failed"); }
  void onClick() override { Note("click"); }
  void onClose() override { Note("close"); }
  void onShown() override { Note("shown"); }
  void onReward(float amount, const std::string& currency) override {
    // The amount is cut to a whole number, so 10.0f with "coin" reads "reward 10 coin". An empty
    // currency leaves a trailing space, "reward 10 ", which expected lists must include.
    Note("reward " + std::to_string(static_cast<int>(amount)) + " " + currency);
  }
  std::vector<std::string> What() const {
    std::vector<std::string> out;
    for (const Event& e : events) out.push_back(e.what);
    return out;
  }
};

class AdvertBridgeTest : public ::testing::Test, public sdktest::SdkWorld {
 protected:
  // Drops calls recorded before the test body, so the counts and at(0) lookups below see only what
  // the test itself caused.
  AdvertBridgeTest() { adverts().ClearCalls(); }
  Ads& ads() { return Velmo::Velmo::Instance().Ads(); }
  // One object stands for every callback role, so the order of answers across roles shows in a
  // single list.
  std::shared_ptr<Seen> seen = std::make_shared<Seen>();
};

TEST_F(AdvertBridgeTest, LoadsReachTheSdkInOrderOnOneWorkerThreadAndShowsOnTheUiThread) {
  ads().Request_With_Callback(862001, seen);
  ads().Request_With_Callback(862010, seen);
  ads().showAdByReward(862001, seen, seen, seen, seen, true, std::nullopt);
  // Requests are queued for the Java threads, so the recorded calls are complete only after this
  // wait. No frame is needed, because only the outgoing calls are checked.
  engine::JavaThreads::Current().WaitIdle();
  auto loads = adverts().CallsOf("requestMaterialBySourceName");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].args[0], JavaValue{std::int32_t{862001}});
  EXPECT_EQ(loads[1].args[0], JavaValue{std::int32_t{862010}});
  EXPECT_EQ(loads[0].thread, "java-worker");
  EXPECT_EQ(loads[1].thread, "java-worker");
  auto shows = adverts().CallsOf("showIncentive");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0].thread, "android-ui");
  EXPECT_EQ(adverts().CallsOf("hasCache").size(), 0u) << "the bridge itself checks nothing";
}

TEST_F(AdvertBridgeTest, FullScreenShowsPassTheirArgumentsInTheSdksShape) {
  ads().showAdByReward(862001, seen, seen, seen, seen, false, std::nullopt);
  ads().showAdByInterstitial(862010, seen, seen, seen, seen, true, Velmo::Dictionary{{"k", "v"}});
  engine::JavaThreads::Current().WaitIdle();
  auto reward = adverts().CallsOf("showIncentive").at(0).args;
  // The order is activity, slot, reward, click, close and fetch listeners, the flag, then the map
  // twice. The listeners are told apart by interface name, so two swapped proxies would fail here.
  ASSERT_EQ(reward.size(), 9u);
  EXPECT_EQ(std::get<JavaRef>(reward[0])->className(), "com.game.vantix.skelda.MainActivity");
  EXPECT_EQ(reward[1], JavaValue{std::int32_t{862001}});
  EXPECT_EQ(std::get<JavaRef>(reward[2])->className(), Ads::OnAdRewardCallback::kInterface);
  EXPECT_EQ(std::get<JavaRef>(reward[3])->className(), Ads::OnAdClickCallback::kInterface);
  EXPECT_EQ(std::get<JavaRef>(reward[4])->className(), Ads::OnAdCloseCallback::kInterface);
  EXPECT_EQ(std::get<JavaRef>(reward[5])->className(), Ads::OnRewardAdFetchCallback::kInterface);
  EXPECT_EQ(reward[6], JavaValue{false});
  EXPECT_EQ(reward[7], reward[8]) << "the same map object twice";
  EXPECT_TRUE(android::JavaMapTexts(reward[7]).empty()) << "no extra information: an empty map";

  // The popup call has no leading activity, so the slot comes first, and its listeners follow
  // another order than the rewarded call: click at 1, fetch at 3, reward at 4. An index from one
  // call must not be reused for the other.
  auto popup = adverts().CallsOf("showMaterialByPopup").at(0).args;
  ASSERT_EQ(popup.size(), 8u);
  EXPECT_EQ(popup[0], JavaValue{std::int32_t{862010}});
  EXPECT_EQ(std::get<JavaRef>(popup[1])->className(), Ads::OnAdClickCallback::kInterface);
  EXPECT_EQ(std::get<JavaRef>(popup[3])->className(), Ads::OnInterstitialAdFetchCallback::kInterface);
  EXPECT_EQ(std::get<JavaRef>(popup[4])->className(), Ads::OnAdRewardCallback::kInterface);
  EXPECT_EQ(popup[5], JavaValue{true});
  EXPECT_EQ(popup[6], popup[7]);
  EXPECT_EQ(android::JavaMapTexts(popup[6]).at("k"), "v");
}

TEST_F(AdvertBridgeTest, BannerShowsPassFiveArgumentsAndTheirListenerHasNoClose) {
  ads().showAdsByBanner(862020, 1, Velmo::WFSizeModel{600, 90}, seen, seen, Velmo::Dictionary{{"k", "v"}});
  engine::JavaThreads::Current().WaitIdle();
  auto banner = adverts().CallsOf("showBannerAd").at(0);
  // Neither the 600 by 90 size nor the extra information adds an argument: the call stays at five,
  // with the position at index 2 and the listener last.
  ASSERT_EQ(banner.args.size(), 5u);
  EXPECT_EQ(banner.thread, "android-ui");
  EXPECT_EQ(banner.args[2], JavaValue{std::int32_t{1}});
  EXPECT_EQ(banner.args[3], JavaValue{std::int32_t{0}});
  JavaRef listener = std::get<JavaRef>(banner.args[4]);
  // The listener is called by hand from the test's own thread. No frame runs before the check, so
  // an answer that went through the dispatcher would be missing, and onClose must leave no "close"
  // entry.
  listener->Call("onClose", {});
  listener->Call("onShowFailed", {JavaValue{std::int32_t{-1}}});
  listener->Call("onClick", {});
  // View answers are passed on at once, on the calling thread.
  EXPECT_EQ(seen->What(), (std::vector<std::string>{"shown", "click"}));
}

TEST_F(AdvertBridgeTest, NativeLoadsSetTheTemplateSizeAtOnceThenLoadOnTheWorker) {
  ads().requestAdsByNative(862008, std::nullopt, seen);
  // Read before any wait: the size call has to be made on the calling thread, ahead of the queued
  // load, so that the load finds the template size already set.
  auto sizes = adverts().CallsOf("setTemplateSize");
  ASSERT_EQ(sizes.size(), 1u) << "set before the call returns";
  EXPECT_EQ(sizes[0].thread, "main");
  // Without a size the bridge sends 960 by 0, as floats.
  EXPECT_EQ(sizes[0].args, (JavaArgs{std::int32_t{862008}, 960.0f, 0.0f}));
  ads().requestAdsByNative(862008, Velmo::WFSizeModel{900, 471}, seen);
  engine::JavaThreads::Current().WaitIdle();
  // Calls pile up within a test, so index 1 is the second request, whose own size of 900 by 471
  // replaces the default.
  EXPECT_EQ(adverts().CallsOf("setTemplateSize").at(1).args, (JavaArgs{std::int32_t{862008}, 900.0f, 471.0f}));
  auto loads = adverts().CallsOf("requestMaterialBySourceName");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(std::get<JavaRef>(loads[0].args[1])->className(), Ads::LoadMaterialCallBack::kInterface);
  // A request with a type makes the same call as one without.
  ads().Request(862001, 7);
  ads().Request(862001);
  engine::JavaThreads::Current().WaitIdle();
  auto plain = adverts().CallsOf("requestMaterialBySourceName");
  // Indexes 2 and 3 are the plain requests, after the two native loads. The type 7 is dropped, and
  // with no callback given the slot is the only argument.
  EXPECT_EQ(plain.at(2).args, plain.at(3).args);
  EXPECT_EQ(plain.at(2).args, (JavaArgs{std::int32_t{862001}}));
}

TEST_F(AdvertBridgeTest, NativeViewGeometryAndLayoutNames) {
  ads().showAdsByNative("u1", 862008, "layout", 10.7f, 20.2f, Velmo::WFSizeModel{900, 0}, seen, seen, seen, std::nullopt);
  ads().showAdsByNative("u2", 862008, "layout", -3.9f, 0.0f, std::nullopt, seen, seen, seen, std::nullopt);
  ads().showAdsByNative("u3", 862008, 0, 1, 2, std::nullopt, seen, seen, seen, "bg", 4, 8, std::nullopt);
  ads().showAdsByNative("u4", 862008, 2, 1, 2, std::nullopt, seen, seen, seen, "bg", 4, 8, std::nullopt);
  engine::JavaThreads::Current().WaitIdle();
  auto shows = adverts().CallsOf("showNativeAd");
  ASSERT_EQ(shows.size(), 4u);
  ASSERT_EQ(shows[0].args.size(), 10u);
  // Arguments 4 to 7 are x, y, width and height. Positions are cut towards zero, so 10.7 becomes
  // 10 and -3.9 becomes -3, where rounding down would give -4. A height of 0 is sent as -2, and a
  // missing size as -1 and -2.
  EXPECT_EQ(JavaArgs(shows[0].args.begin() + 4, shows[0].args.begin() + 8),
            (JavaArgs{std::int32_t{10}, std::int32_t{20}, std::int32_t{900}, std::int32_t{-2}}));
  EXPECT_EQ(JavaArgs(shows[1].args.begin() + 4, shows[1].args.begin() + 8),
            (JavaArgs{std::int32_t{-3}, std::int32_t{0}, std::int32_t{-1}, std::int32_t{-2}}));
  // The overload taking a style number sends 13 arguments instead of 10, with the layout name at
  // index 7: style 0 gives "default" and style 2 "feeds_banner".
  ASSERT_EQ(shows[2].args.size(), 13u);
  EXPECT_EQ(shows[2].args[7], JavaValue{std::string("default")});
  EXPECT_EQ(shows[3].args[7], JavaValue{std::string("feeds_banner")});
  // Style 5 gives "default" just as style 0 does, while 1, 3 and 4 have names of their own.
  for (auto [style, name] : {std::pair{1, "full_v2"}, {3, "full_v6"}, {4, "full_bottom"}, {5, "default"}})
    EXPECT_STREQ(Ads::StyleLayoutName(style), name);
}

TEST_F(AdvertBridgeTest, HighestPriceWithoutAListMakesNoJavaCall) {
  EXPECT_EQ(ads().getHighestEcpmMaterialSpace(std::nullopt), 0);
  EXPECT_TRUE(adverts().Calls().empty());
  // Only 862004 is cached and priced, so it must win over 862002, which is in the list but has
  // nothing loaded.
  adverts().PutInCache(862004);
  adverts().SetEcpm(862004, 3.5);
  EXPECT_EQ(ads().getHighestEcpmMaterialSpace(std::vector<int>{862002, 862004}), 862004);
  auto call = adverts().CallsOf("getHighestEcpmMaterialSpace").at(0);
  // The list goes over whole, including the slot without an advert, so the bridge does not filter
  // it first.
  EXPECT_EQ(android::JavaIntList(call.args[0]), (std::vector<int>{862002, 862004}));
  EXPECT_DOUBLE_EQ(ads().getEcpmWithTu(862004), 3.5);
}

TEST_F(AdvertBridgeTest, ProxiesPostToTheMainThreadOnlyWhenTheyHoldACallback) {
  engine::testing::LogCapture log;
  auto dispatcher = Velmo::Velmo::Instance().dispatcher();
  // A proxy may be built without a callback. Its answers must then queue nothing, which the
  // Pending count checks before any frame could empty the queue.
  Ads::LoadMaterialCallBack emptyLoad(nullptr, dispatcher);
  emptyLoad.Call("onFinished", {});
  emptyLoad.Call("onFailed", {});
  Ads::OnRewardAdFetchCallback emptyFetch(nullptr, dispatcher);
  emptyFetch.Call("onSuccess", {JavaValue{}});
  EXPECT_EQ(dispatcher->Pending(), 0u);
  EXPECT_TRUE(log.Contains(" I/Ads: OnRewardAdFetchCallback onSuccess")) << "logged before the callback is tested";
  EXPECT_FALSE(log.Contains("onFinished"));

  Ads::OnAdRewardCallback reward(seen, dispatcher);
  reward.Call("onRewarded", {JavaValue{10.0f}, JavaValue{std::string("coin")}});
  // A currency that is not a string, here a map, becomes an empty text; the reward itself still
  // arrives, as "reward 10 ".
  reward.Call("onRewarded", {JavaValue{10.0f}, JavaValue{JavaRef(std::make_shared<android::JavaHashMap>())}});
  // This adds no event: three calls are made, but only the two rewards are expected after the
  // frame.
  reward.Call("onDismissed", {});
  EXPECT_TRUE(seen->events.empty()) << "nothing runs during the Java call";
  runner.Frame();
  EXPECT_EQ(seen->What(), (std::vector<std::string>{"reward 10 coin", "reward 10 "}));
}

TEST_F(AdvertBridgeTest, AnswersFromTwoJavaThreadsReachTheMainThreadInPostingOrder) {
  auto dispatcher = Velmo::Velmo::Instance().dispatcher();
  auto click = std::make_shared<Ads::OnAdClickCallback>(seen, dispatcher);
  auto close = std::make_shared<Ads::OnAdCloseCallback>(seen, dispatcher);
  engine::JavaThreads& threads = engine::JavaThreads::Current();
  // The lambdas capture the shared pointers by value, which keeps each proxy alive until its Java
  // thread has run the call.
  threads.worker().Post([click] { click->Call("onMaterialClick", {}); });
  // Waiting here fixes the order between the two threads. Without it the close could be posted
  // before the click and the expected order would be left to chance.
  threads.worker().WaitIdle();
  threads.ui().Post([close] { close->Call("onMaterialClose", {}); });
  threads.ui().WaitIdle();
  // Taken before the frame, so a later frame number on each event proves that it was not delivered
  // while the Java threads were calling.
  const long long posted = engine::Time::frameCount();
  runner.Frame();
  ASSERT_EQ(seen->What(), (std::vector<std::string>{"click", "close"}));
  for (const auto& e : seen->events) {
    EXPECT_EQ(e.thread, "main");
    EXPECT_GT(e.frame, posted);
  }
}

TEST_F(AdvertBridgeTest, APostedCallThatRaisesEndsInAFailureAnswer) {
  // One load and one show are made to raise, so both kinds of posted call are covered.
  Switch([](android::AdvertSwitches& s) { s.throwOn = {"requestMaterialBySourceName", "showMaterialByPopup"}; });
  engine::testing::LogCapture log;
  ads().Request_With_Callback(862001, seen);
  // The object is passed for four roles, yet a raised show must give a single "failed", not one
  // answer per role.
  ads().showAdByInterstitial(862010, seen, seen, seen, seen, true, std::nullopt);
  // Waits for at least two events, so an unexpected third ends the wait too and then fails the
  // exact comparison. The three extra frames after it give a late duplicate time to appear.
  ASSERT_TRUE(Settle([&] { return seen->events.size() >= 2; }));
  SettleFrames(3);
  EXPECT_EQ(seen->What(), (std::vector<std::string>{"failed", "failed"})) << "once each";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "stand-in SDK refuses requestMaterialBySourceName"));
}

}  // namespace
