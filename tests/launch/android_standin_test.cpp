/*
 * Drives the device side of the game through the callers the game uses: the usage token, A/B
 * parameters, diversions, permissions and the agreement notice. A LaunchTest gives a test its data
 * folder and cleared preferences, and a file the device should read is written there before the
 * first question. Results are then checked against the answer, the captured log, or the calls that
 * AndroidDevice::Current() has noted.
 */
#include <gtest/gtest.h>

#include "LaunchTestSupport.h"
#include "ads/AndroidCallHelper.h"
#include "android/AndroidDevice.h"
#include "engine/java/AndroidJavaClass.h"
#include "engine/java/AndroidPermission.h"
#include "engine/testing/LogCapture.h"
#include "sdk/Velmo.h"

using android::AndroidDevice;
using launchtest::LaunchTest;

namespace {

engine::AndroidJavaObject Kxalter() {
  return engine::AndroidJavaClass("com.wenfold.business.dastra").CallStatic<engine::AndroidJavaObject>("kxalter");
}

}  // namespace

TEST(AndroidStandInTest, TokenIsEmptyUntilActivatedThenStableAcrossRuns) {
  // Declared outside both runs, so the token file is still there when the second LaunchTest
  // starts.
  engine::testing::TempFolder folder;
  std::string first;
  {
    LaunchTest t;
    // Replaces the path LaunchTest has just set to its own folder, which would vanish with the
    // first run.
    engine::Application::SetPersistentDataPath(folder.Path().string());
    engine::testing::LogCapture cap;
    auto& usage = Velmo::Velmo::Instance().Usage();
    EXPECT_EQ(usage.getToken(), "");
    t.runner.Frames(60);  // one second
    EXPECT_EQ(usage.getToken(), "");
    // 60 + 70 makes 130 frames, a little over two seconds, so the token has to appear somewhere
    // between the first second and this point.
    t.runner.Frames(70);
    first = usage.getToken();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(usage.getToken(), first);
    // The token must stay out of the log, so no captured line may contain it.
    for (const auto& line : cap.Texts()) EXPECT_EQ(line.find(first), std::string::npos) << line;
  }
  LaunchTest again;
  engine::Application::SetPersistentDataPath(folder.Path().string());
  // Without the delay the second run answers at the first call, and equality with the first token
  // shows that it was kept, not made anew.
  AndroidDevice::Current().SetActivationDelay(0);
  EXPECT_EQ(Velmo::Velmo::Instance().Usage().getToken(), first);
}

TEST(AndroidStandInTest, DamagedTokenFileIsSetAsideAndReplaced) {
  LaunchTest t;
  t.data.WriteText(AndroidDevice::kTokenFile, "not a token \x01\x02");
  AndroidDevice::Current().SetActivationDelay(0);
  std::string token = Velmo::Velmo::Instance().Usage().getToken();
  // The new token has 32 characters and the file holds exactly that text, so the damaged content
  // is gone from it.
  EXPECT_EQ(token.size(), 32u);
  EXPECT_EQ(t.data.ReadText(AndroidDevice::kTokenFile), token);
}

TEST(AndroidStandInTest, ABParametersComeFromTheSettingsFileOrAnswerTheDefault) {
  LaunchTest t;
  // level_id_native is a JSON number here, so the text getter passes over the 5, answers the
  // caller's "3" and warns with the key's name.
  t.data.WriteText(AndroidDevice::kABSettingsFile, R"({"road_base": "road_b", "level_id_native": 5})");
  auto ab = Kxalter();
  engine::testing::LogCapture cap;
  EXPECT_EQ(ab.Call<std::string>("getParamStringValue", "road_base", ""), "road_b");
  EXPECT_EQ(ab.Call<std::string>("getParamStringValue", "car_speed", "fallback"), "fallback");
  EXPECT_EQ(ab.Call<std::string>("getParamStringValue", "level_id_native", "3"), "3");  // not a text
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "level_id_native"));
}

TEST(AndroidStandInTest, DamagedABSettingsKeepEveryDefault) {
  LaunchTest t;
  // A file that does not parse costs one error naming the file, and callers still get their own
  // default.
  t.data.WriteText(AndroidDevice::kABSettingsFile, "{ broken");
  engine::testing::LogCapture cap;
  EXPECT_EQ(Kxalter().Call<std::string>("getParamStringValue", "road_base", "d"), "d");
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, AndroidDevice::kABSettingsFile));
}

TEST(AndroidStandInTest, DiversionsAreNotedInOrder) {
  LaunchTest t;
  // The object is asked for twice, yet both names land in one list, because the device keeps it
  // and not the caller's object.
  Kxalter().Call("triggerDiversion", "DIV_PRESET_1");
  Kxalter().Call("triggerDiversion", "road_base");
  EXPECT_EQ(AndroidDevice::Current().TriggeredDiversions(),
            (std::vector<std::string>{"DIV_PRESET_1", "road_base"}));
}

TEST(AndroidStandInTest, PermissionsAreDeniedUntilRequested) {
  LaunchTest t;
  const std::string write = "android.permission.WRITE_EXTERNAL_STORAGE";
  EXPECT_FALSE(engine::AndroidPermission::HasUserAuthorizedPermission(write));
  // The request is granted within the call, with no frame run in between, and is noted once.
  engine::AndroidPermission::RequestUserPermissions({write});
  EXPECT_TRUE(engine::AndroidPermission::HasUserAuthorizedPermission(write));
  EXPECT_EQ(AndroidDevice::Current().PermissionRequests(), std::vector<std::string>{write});
}

TEST(AndroidStandInTest, AgreementNotificationReachesTheActivity) {
  LaunchTest t;
  engine::testing::LogCapture cap;
  AndroidCallHelper::Instance()->NotifyClickUserAgreement_U2A();
  EXPECT_TRUE(cap.Contains("AndroidCallHelper.NotifyClickUserAgreement_U2A()"));
  EXPECT_EQ(AndroidDevice::Current().ActivityCalls(),
            std::vector<std::string>{"onMolvarClickUserAgreement"});
}
