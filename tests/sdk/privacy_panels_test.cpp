// The privacy settings panel, the personal-information mail and the clear-data panel, built
// from their templates.
#include <gtest/gtest.h>

#include "SdkTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/GameUtil.h"
#include "sdk/AndroidUtil.h"
#include "sdk/PnlDownPersonalInfo.h"
#include "sdk/PnlPrivacySetting.h"
#include "sdk/Velmo.h"

namespace {

using Korvane::PnlDownPersonalInfo;
using Korvane::PnlPrivacySetting;

// Open builds the panel from its prefab, runs one frame and hands back the component; the tests
// then press its buttons and read the outcome from PlayerPrefs, the test device, the runner's
// opened URLs and the recorded usage. The runner and the device come from SdkWorld.
class PrivacyPanelsTest : public ::testing::Test, public sdktest::SdkWorld {
 protected:
  PnlPrivacySetting* Open() {
    engine::GameObject* o = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/PnlPrivacySetting"));
    // A non-fatal check, since gtest's ASSERT macros cannot be used in a function that returns a
    // value. A failed load therefore comes back as null, and each caller asserts on it.
    EXPECT_NE(o, nullptr);
    runner.Frame();
    return o ? o->GetComponent<PnlPrivacySetting>() : nullptr;
  }
  // Raises onClick directly, with no touch simulated. The ASSERT leaves only this helper, so a
  // null button fails the test but the caller's next lines still run.
  static void Click(engine::Button* b) {
    ASSERT_NE(b, nullptr);
    b->onClick.Invoke();
  }
};

TEST_F(PrivacyPanelsTest, SwitchesReadOnWhenUnsetAndAnyOtherValueAsOff) {
  // Stored before Open, because the panel reads the switches as it opens. The ad key is left unset
  // to cover the other case.
  engine::PlayerPrefs::SetInt("OpenPersonalPushKey", 5);
  PnlPrivacySetting* panel = Open();
  ASSERT_NE(panel, nullptr);
  // The default of -1 tells a stored value from a missing one: reading 1 proves that opening the
  // panel wrote the key. The push switch's 5 has been rewritten as 0.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("OpenPersonalAdKey", -1), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("OpenPersonalPushKey", -1), 0);
  // Both sprites must be loaded, or the comparisons below could pass by matching null with null.
  ASSERT_TRUE(panel->spOpen && panel->spClose);
  EXPECT_EQ(panel->_personalityAdImage->sprite, panel->spOpen);
  EXPECT_EQ(panel->_personalityPushImage->sprite, panel->spClose);
  // The SDK hears the choices, from the panel and when they change.
  EXPECT_EQ(device().personalizedAds(), std::optional<bool>(true));
  EXPECT_EQ(device().personalizedPush(), std::optional<bool>(false));
  // One click turns the stored 1 into 0, and the image and the SDK's choice must follow without
  // reopening the panel.
  Click(panel->_personalityAd.get());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("OpenPersonalAdKey", -1), 0);
  EXPECT_EQ(panel->_personalityAdImage->sprite, panel->spClose);
  EXPECT_EQ(device().personalizedAds(), std::optional<bool>(false));
}

// A row reads "去设置" (go to settings) until its permission is granted, then "已开启" (enabled). The
// storage row needs both read and write.
TEST_F(PrivacyPanelsTest, PermissionRowsShowTheGrantsAndRefreshOnResume) {
  device().SetPermission("android.permission.READ_EXTERNAL_STORAGE", true);
  device().SetPermission("android.permission.ACCESS_COARSE_LOCATION", true);
  PnlPrivacySetting* panel = Open();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->_TMPTextPhoneState->text(), "去设置");
  EXPECT_EQ(panel->_TMPTextExternalStorage->text(), "去设置") << "read but not write";
  EXPECT_EQ(panel->_TMPTextLocation->text(), "已开启");
  device().SetPermission("android.permission.WRITE_EXTERNAL_STORAGE", true);
  // Pausing and resuming stands for the player's trip to the system settings. No frame runs before
  // the next check, so the row must refresh during the resume call itself.
  engine::Runtime::Current().SendApplicationPause(true);
  engine::Runtime::Current().SendApplicationPause(false);
  EXPECT_EQ(panel->_TMPTextExternalStorage->text(), "已开启");
  // The location is already granted here, and the row still opens the system page.
  Click(panel->_permissionLocation.get());
  ASSERT_FALSE(device().ActivityCalls().empty());
  EXPECT_EQ(device().ActivityCalls().back(),
            "startActivity action=android.settings.SETTINGS data=package:com.game.vantix.skelda "
            "category=android.intent.category.DEFAULT flags=268435456 "
            "component=com.android.settings/com.android.settings.applications.InstalledAppDetails");
}

TEST_F(PrivacyPanelsTest, PagesOpenOnThePublishersHostAndBackClosesThePanel) {
  PnlPrivacySetting* panel = Open();
  ASSERT_NE(panel, nullptr);
  Click(panel->_btnPrivacy.get());
  Click(panel->_sdkList.get());
  // Taken from the settings rather than spelled out, so the test holds whichever host is
  // configured; only the page paths are fixed.
  const std::string host = Korvane::PublisherSettings::WebHost();
  EXPECT_EQ(runner.openedUrls(),
            (std::vector<std::string>{host + "/skelda/privacy_policy.html", host + "/skelda/other_sdks.html"}));
  // The Ref reads false once its object is destroyed, so it can still be asked after the panel has
  // gone. The raw panel pointer must not be used after that frame.
  engine::Ref<engine::GameObject> object = &panel->gameObject();
  Click(panel->_closeBtn.get());
  runner.Frame();
  EXPECT_FALSE(object);
}

TEST_F(PrivacyPanelsTest, ThePersonalInformationPanelMailsSupportOrCloses) {
  PnlPrivacySetting* panel = Open();
  ASSERT_NE(panel, nullptr);
  Click(panel->_downloadPersonalInfo.get());
  runner.Frame();
  auto* info = panel->gameObject().GetComponentInChildren<PnlDownPersonalInfo>();
  ASSERT_NE(info, nullptr);
  // Capturing starts before the download click, so that a player id written to the log while the
  // mail is put together would be caught.
  engine::testing::LogCapture log;
  Click(info->DownloadButton.get());
  ASSERT_EQ(runner.openedUrls().size(), 1u);
  const std::string mail = runner.openedUrls()[0];
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The escapes are the UTF-8 bytes of 【 and 】 around the game's name, and %40 is the @
  // sign.
  EXPECT_EQ(mail.rfind("mailto:support%40wenfold.example?subject=%E3%80%90Giants%E3%80%91", 0), 0u) << mail;
  EXPECT_NE(mail.find("&body="), std::string::npos);
  // A plus sign in a mailto link stands for itself, so spaces have to go out as %20 and not as
  // "+".
  EXPECT_EQ(mail.find('+'), std::string::npos);
  EXPECT_EQ(mail.find(' '), std::string::npos);
  const std::string token = Velmo::Velmo::Instance().Usage().getToken();
  EXPECT_NE(mail.find(token), std::string::npos) << "support finds the player by the id";
  for (const auto& line : log.Texts()) EXPECT_EQ(line.find(token), std::string::npos) << line;
  EXPECT_EQ(sdktest::RecordsOf("path_skelda").at(0).values.at("event"), "free_gold_ad_btn_click");

  // Close and Cancel both follow the download record. Close leaves the count at one, while Cancel
  // adds the second record, read below at index 1.
  Click(info->CloseButton.get());
  runner.Frame();
  EXPECT_EQ(panel->gameObject().GetComponentInChildren<PnlDownPersonalInfo>(), nullptr);
  EXPECT_EQ(sdktest::RecordsOf("path_skelda").size(), 1u) << "close records nothing";
  Click(panel->_downloadPersonalInfo.get());
  runner.Frame();
  // Looked up again, since the earlier pointer belongs to the panel that was closed.
  info = panel->gameObject().GetComponentInChildren<PnlDownPersonalInfo>();
  ASSERT_NE(info, nullptr);
  Click(info->CancelButton.get());
  EXPECT_EQ(sdktest::RecordsOf("path_skelda").at(1).values.at("event"), "hide_pnl_add_money");
}

TEST_F(PrivacyPanelsTest, TheMailBodyNamesThePlayerAndTheActivationDay) {
  sdktest::FixedClock clock;
  // Eight hours are 28800 seconds. At that offset 00:30 on 4 March is still 16:30 on 3 March in
  // UTC, so the body shows the 4th only if it uses the local day.
  clock.Install(8 * 3600);
  engine::PlayerPrefs::SetString(Korvane::GameUtil::kCreateAccountTimeKey, std::to_string(clock.Local(2026, 3, 4, 0, 30)));
  const std::string body = PnlDownPersonalInfo::MailBody();
  EXPECT_EQ(body.rfind("为了方便客服人员帮您尽快定位问题，请保留以下内容\r\n- ID：", 0), 0u);
  EXPECT_NE(body.find("\r\n- appname：com.game.vantix.skelda\r\n- 应用名：Giants\r\n"), std::string::npos);
  EXPECT_NE(body.find("\r\n- channel_code：desktop\r\n- 激活时间：2026-03-04"), std::string::npos);
  // A time that does not parse counts as 0, and the mail is still written, with the epoch's date.
  engine::PlayerPrefs::SetString(Korvane::GameUtil::kCreateAccountTimeKey, "garbled");
  EXPECT_NE(PnlDownPersonalInfo::MailBody().find("激活时间：1970-01-01"), std::string::npos);
  // Space becomes %20, plus %2B, the line break %0D%0A and the at sign %40, while letters pass
  // unchanged.
  EXPECT_EQ(PnlDownPersonalInfo::EscapeURL("a b+c\r\n@"), "a%20b%2Bc%0D%0A%40");
}

TEST_F(PrivacyPanelsTest, TheClearDataPanelOnlyCloses) {
  engine::GameObject* o = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/PnlClearUserData"));
  ASSERT_NE(o, nullptr);
  runner.Frame();
  // Held as a Ref so that it can be tested after the close click and one frame have destroyed the
  // object.
  engine::Ref<engine::GameObject> ref = o;
  Click(o->GetComponent<Korvane::PnlClearUserData>()->btnClose.get());
  runner.Frame();
  EXPECT_FALSE(ref);
}

TEST_F(PrivacyPanelsTest, RowStatusesAndJavaFailures) {
  // The row is made on its own, without a prefab. Its type alone decides that a status is refused
  // with an error in the log.
  Korvane::PnlPricacySettingItem row;
  engine::testing::LogCapture log;
  row.ItemType = Korvane::PanelSettingItemType::PanelSettingItemGreyArrow;
  row.SetOpenStatus(true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a grey-arrow row has no status"));
  EXPECT_TRUE(Korvane::AndroidUtil::IsNotificationEnabled());
  Korvane::AndroidUtil::OpenPushSetting();
  EXPECT_TRUE(log.Contains("打开推送权限系统设置"));
}

}  // namespace
