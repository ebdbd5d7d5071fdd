// The SDK bridge's A/B object answers from the SDK's A/B manager behind the Java bridge.

#include <gtest/gtest.h>

#include "LaunchTestSupport.h"
#include "android/AndroidDevice.h"
#include "sdk/ABTest.h"
#include "sdk/ABTestManager.h"

using android::AndroidDevice;

namespace {

class ABBridgeTest : public ::testing::Test {
 protected:
  ABBridgeTest() {
    // Runs in the constructor body, when t has already pointed the persistent data path at its own
    // folder and no test has asked for a parameter yet. session_standard is kept as the text "2",
    // which the int getter turns into the number 2.
    t.data.WriteText(AndroidDevice::kABSettingsFile, R"({"road_base": "road_b", "session_standard": "2"})");
  }
  launchtest::LaunchTest t;
  Velmo::ABTest& ab = Velmo::ABTest::Instance();
};

TEST_F(ABBridgeTest, ParametersComeFromTheSdkSettingsOrAnswerExactlyTheDefault) {
  EXPECT_EQ(ab.GetParamStringValue("road_base", ""), "road_b");
  EXPECT_EQ(ab.GetParamStringValue("camera_test", "keep me"), "keep me");
  EXPECT_EQ(mainland::ABTestManager::Instance()->GetParamIntValue("session_standard", 0), 2);
  // A value set on the device wins over the file, so the same key now answers posed instead of
  // road_b.
  AndroidDevice::Current().SetABParam("road_base", "posed");
  EXPECT_EQ(ab.GetParamStringValue("road_base", ""), "posed");
}

TEST_F(ABBridgeTest, DiversionsReachTheSdk) {
  // Init() triggers the diversions itself; comparing whole vectors pins their order and rules out
  // extra ones.
  mainland::ABTestManager::Instance()->Init();
  const std::vector<std::string> presets{"DIV_PRESET_1", "DIV_PRESET_2", "DIV_PRESET_3", "DIV_PRESET_4",
                                         "DIV_PRESET_5"};
  EXPECT_EQ(AndroidDevice::Current().TriggeredDiversions(), presets);
}

}  // namespace
