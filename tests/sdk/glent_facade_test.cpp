// The second publisher facade: toasts, the loading dialog, the rate prompt and the formatters.
#include <gtest/gtest.h>

#include "SdkTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "sdk/GlentSDK.h"
#include "sdk/GlentToast.h"
#include "sdk/RateBehaviour.h"
#include "sdk/TimeUtils.h"

namespace {

using Glentary::GlentSDK;
using Glentary::RateBehaviour;
using Glentary::TimeUtils;

// Calls the facade and then looks at what it leaves behind: live engine objects, stored
// preferences, usage records and plain strings. Toasts and the loading dialog are checked after
// running frames, since their animation and removal take effect there. The rate prompt depends on
// a stored count of "later" answers and a stored timestamp, read against a fixed clock. Its button
// handlers are called directly on a component, without any user interface input.
class GlentFacadeTest : public ::testing::Test, public sdktest::SdkWorld {
 protected:
  size_t Toasts() { return engine::Runtime::Current().FindObjectsOfType<Glentary::GlentToast>().size(); }
};

TEST_F(GlentFacadeTest, EachToastShowsItsTextAndClosesAfterItsTime) {
  GlentSDK::ShowToastText("one");
  GlentSDK::ShowToastText("two");
  EXPECT_EQ(Toasts(), 2u);
  auto toasts = engine::Runtime::Current().FindObjectsOfType<Glentary::GlentToast>();
  EXPECT_EQ(toasts[0]->textLab->text(), "one");
  runner.Frames(10, 0.015f);
  EXPECT_NEAR(toasts[0]->AnimTarget->localScale().x, 1.0f, 1e-4f) << "popped in after 0.15 s";
  // 0.15 s have passed already and 170 frames add about 2.83 s, so at 2.98 s both toasts must
  // still be there. The next 20 frames reach about 3.32 s, by which time both must be gone.
  runner.Frames(170, 1.0f / 60);
  EXPECT_EQ(Toasts(), 2u);
  runner.Frames(20, 1.0f / 60);
  EXPECT_EQ(Toasts(), 0u);
}

TEST_F(GlentFacadeTest, TwoLoadingShowsAndOneHideLeaveNoDialog) {
  GlentSDK::ShowLoading();
  // Shows are not counted: a second one must not need a second hide or leave another dialog
  // behind.
  GlentSDK::ShowLoading();
  ASSERT_NE(GlentSDK::LoadingDialog(), nullptr);
  GlentSDK::HideLoading();
  runner.Frame();
  EXPECT_EQ(engine::GameObject::Find("LoadingDialog"), nullptr);
  GlentSDK::HideLoading();  // nothing left to hide
}

TEST_F(GlentFacadeTest, TheRatePromptWaitsADayAfterLaterAndStopsAfterTwo) {
  sdktest::FixedClock clock;
  clock.Install();
  clock.SetUnixMs(1'800'000'000'000);
  struct Case {
    int later;
    std::int64_t age;
    bool closes;
  };
  // After one "later" the prompt stays away for 86,399 s and may return at exactly 86,400 s, one
  // day. After two the age no longer matters: even 10,000,000 s, about 115 days, keeps it closed.
  for (const Case& c : {Case{1, 86399, true}, Case{1, 86400, false}, Case{2, 0, true}, Case{2, 10'000'000, true}}) {
    engine::PlayerPrefs::SetInt(Glentary::Consts::RATE_PREFSKEY_LATER_COUNT, c.later);
    engine::PlayerPrefs::SetString(Glentary::Consts::RATE_PREFSKEY_TIMESTAMP, std::to_string(1'800'000'000 - c.age));
    bool closed = false;
    // When the prompt is not due, the callback runs during Show() itself, so closed can be read
    // straight afterwards without a frame.
    RateBehaviour::Show([&] { closed = true; });
    EXPECT_EQ(closed, c.closes) << c.later << " laters, " << c.age << " s";
  }
}

TEST_F(GlentFacadeTest, SubmittingWithoutAStarChangesNothingAndRecordsWaitForConsent) {
  auto* rate = engine::GameObject::Create("Rate")->AddComponent<RateBehaviour>();
  rate->OnSubmitButton();
  EXPECT_EQ(RateBehaviour::SubmitCnt(), 0);
  EXPECT_TRUE(device().Records().empty());
  rate->OnLightStar(5);
  rate->OnSubmitButton();
  EXPECT_EQ(RateBehaviour::SubmitCnt(), 1);
  EXPECT_EQ(device().RecordsOf("rate_show").at(0).values,
            (std::map<std::string, std::string>{{"record", "1"}, {"action", "submit"}, {"star", "5"}}));
  EXPECT_TRUE(runner.openedUrls().empty()) << "the store link is not opened on the desktop";
  // With this preference at 0 the later button still works but sends no record, so the count below
  // stays at 1.
  engine::PlayerPrefs::SetInt("privacy_policy", 0);
  rate->OnLaterButton();
  EXPECT_EQ(device().RecordsOf("rate_show").size(), 1u);
}

TEST_F(GlentFacadeTest, DurationTexts) {
  EXPECT_EQ(TimeUtils::FormatTwoTime(605), "10:05");
  // Minutes do not roll over into hours: 6005 s is 100 × 60 + 5.
  EXPECT_EQ(TimeUtils::FormatTwoTime(6005), "100:05");
  EXPECT_EQ(TimeUtils::FormatTime(3725), "01:02:05");
  EXPECT_EQ(TimeUtils::FormatDayTime(86400 + 3600 + 61), "01:01:01:01");
  // Only the two largest units are kept: 3725 s is 1 h 2 min 5 s and the 5 s are dropped, while
  // 125 s has no hours and shows minutes and seconds.
  EXPECT_EQ(TimeUtils::FormatTwoWithUnit(3725), "1时2分");
  EXPECT_EQ(TimeUtils::FormatTwoWithUnit(125), "2分5秒");
}

}  // namespace
