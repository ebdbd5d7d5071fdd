// The screens' pure rules: the level row by level, the feedback mail and its escaping, and the
// small text, time and number helpers.

#include <gtest/gtest.h>

#include <limits>

#include "core/kit/TimeUtil.h"
#include "engine/core/Application.h"
#include "engine/core/SystemInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage_temp_folder.h"
#include "engine/testing/Runner.h"
#include "screens/AppUtility.h"
#include "screens/GameUtil.h"
#include "screens/LevelProgressionBar.h"
#include "screens/SettingsPopupSubView.h"

namespace {

using Korvane::LevelProgressionBar;

// Checks helper rules by value, feeding fixed inputs to them and comparing exact results, without
// launching the game. The level row is tested from the level index, the mail from its text down to
// the link that is opened, and the time, text and number helpers at their edges. Where a link is
// opened or a stored value is read, a Runner supplies the engine, and a temporary folder holds the
// preferences.
TEST(LevelRow, NumbersAndMarksAtTheStartMiddleAndEndOfARound) {
  struct Case {
    int level, first, marks;
  };
  // Shown level = index + 1; the fifth of each round is its boss level and marks every level.
  for (Case c : {Case{0, 1, 1}, Case{2, 1, 3}, Case{3, 1, 4}, Case{4, 1, 5}, Case{5, 6, 1}, Case{6, 6, 2},
                 Case{9, 6, 5}, Case{10, 11, 1}}) {
    // The expected values fit first = level - level % 5 + 1 and marks = level % 5 + 1: index 6
    // gives 6 and 2, index 9 gives 6 and 5.
    LevelProgressionBar::Row row = LevelProgressionBar::RowFor(c.level, 5);
    EXPECT_EQ(row.first, c.first) << "level " << c.level;
    EXPECT_EQ(row.marks, c.marks) << "level " << c.level;
  }
  // A round of no levels divides by nothing: each level is a round of its own.
  EXPECT_EQ(LevelProgressionBar::RowFor(3, 0).first, 4);
  EXPECT_EQ(LevelProgressionBar::RowFor(3, 0).marks, 1);
}

TEST(FeedbackMail, SubjectAndBodyAreExactAndEscapedWithoutPlusSigns) {
  EXPECT_EQ(Korvane::SettingsPopupSubView::MailSubject(), "【" + engine::Application::productName() + "】反馈邮件");
  EXPECT_EQ(Korvane::SettingsPopupSubView::MailBody("tok-1"),
            "为了方便客服人员帮您尽快定位问题，请保留以下内容\r\n- ID：tok-1\r\n- appname：" +
                engine::Application::identifier() + "\r\n- 应用名：" + engine::Application::productName() +
                "\r\n- 手机型号：" + engine::SystemInfo::deviceModel() + "\r\n- 手机系统：" +
                engine::SystemInfo::operatingSystem() + "\r\n- 客户端版本号：v" + engine::Application::version() +
                "\r\n");
  // A space becomes %20, since mail programs may show a plus sign as it stands; a real plus
  // becomes %2B.
  EXPECT_EQ(Korvane::GameUtil::MyEscapeURL("a b+c"), "a%20b%2Bc");
  EXPECT_EQ(Korvane::GameUtil::MyEscapeURL("中\r\n"), "%E4%B8%AD%0D%0A");
  EXPECT_EQ(Korvane::GameUtil::MyEscapeURL("x@y.z"), "x%40y.z");
}

TEST(FeedbackMail, TheContactButtonOpensOneMailtoLink) {
  engine::testing::Runner runner;
  Korvane::SettingsPopupSubView view;
  view.SendMail("help@x.example", "主 题", "a+b");
  ASSERT_EQ(runner.openedUrls().size(), 1u);
  // Address, subject and body are escaped one by one, while the ?, & and = between them stay plain
  // so the link keeps its parts.
  EXPECT_EQ(runner.openedUrls()[0], "mailto:help%40x.example?subject=%E4%B8%BB%20%E9%A2%98&body=a%2Bb");
}

TEST(SmallHelpers, TextTimeAndNumberEdges) {
  // 3725 s is 1 h 2 min 5 s. Hours are left out below one hour unless the flag asks for them, as
  // 125 s shows.
  EXPECT_EQ(Korvane::TimeUtil::GetTimeStr(3725, false), "01:02:05");
  EXPECT_EQ(Korvane::TimeUtil::GetTimeStr(125, false), "02:05");
  EXPECT_EQ(Korvane::TimeUtil::GetTimeStr(125, true), "00:02:05");
  EXPECT_EQ(Korvane::TimeUtil::GetTimeStr(86400 + 61, false), "01:01") << "whole days are not shown";
  EXPECT_EQ(Korvane::TimeUtil::GetTimeStr(-5, false), "00:00");

  Korvane::LocalDateTime date;
  EXPECT_TRUE(Korvane::TimeUtil::GetTimeFromString("2024/2/29", date));
  EXPECT_EQ(date, (Korvane::LocalDateTime{2024, 2, 29, 0, 0, 0}));
  // Rejected are a day or month that does not exist, too few or too many parts, and parts that are
  // empty or not numbers.
  for (const char* bad : {"2023/2/29", "2024/13/1", "2024/1", "2024/1/1/1", "2024/x/1", "2024//1", ""})
    EXPECT_FALSE(Korvane::TimeUtil::GetTimeFromString(bad, date)) << bad;

  // Reversed by character; turning the bytes round would break the UTF-8 sequences.
  EXPECT_EQ(Korvane::GameUtil::ReverseString("ab中文"), "文中ba");
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(Korvane::AppUtility::Plus(kMax - 1, 5), kMax);
  EXPECT_EQ(Korvane::AppUtility::Plus(-3, 5), 2);
  EXPECT_EQ(Korvane::AppUtility::VersionNumber("1.2.3"), 123);
  EXPECT_EQ(Korvane::AppUtility::VersionNumber("1.2.x"), 0);
  EXPECT_TRUE(Korvane::AppUtility::LargeThan(1.0f, 0.5f));
  // Floats just above 1 lie about 1.2e-7 apart, so adding 1e-8 leaves exactly 1.
  EXPECT_FALSE(Korvane::AppUtility::LargeThan(1.0f + 1e-8f, 1.0f));
  EXPECT_TRUE(Korvane::AppUtility::LessThan(0.5f, 1.0f));
}

TEST(SmallHelpers, ADamagedStoredAccountTimeReadsZero) {
  engine::testing::Runner runner;
  engine::testing::TempFolder folder;
  engine::PlayerPrefs::SetDirectory(folder.Path());
  // Text after the digits and a number too long for 64 bits both read as 0 rather than as a part
  // of the value.
  for (const char* stored : {"", "12ab", "99999999999999999999"}) {
    engine::PlayerPrefs::SetString(Korvane::GameUtil::kCreateAccountTimeKey, stored);
    EXPECT_EQ(Korvane::GameUtil::GetCreateAccountTime(), 0) << stored;
  }
  Korvane::GameUtil::RecordCreateAccountTime();
  EXPECT_EQ(Korvane::GameUtil::GetCreateAccountTime(), Korvane::TimeUtil::GetNowTimestampS());
}

}  // namespace
