// Daily online-time accounting: foreground stretches per local day, split at midnight, kept
// in the stored preferences and reported as usage records.
#include <gtest/gtest.h>

#include "SdkTestSupport.h"
#include "ads/AdManager.h"
#include "engine/core/Runtime.h"
#include "engine/testing/LogCapture.h"
#include "sdk/GameRootTime.h"
#include "sdk/PlatformPrefs.h"

namespace {

using Korvane::GameRootTime;
using Korvane::PlatformPrefs;

// Plays foreground stretches on a fixed clock and checks the day's total in the live preferences,
// their stored JSON text and the usage records. GameRootTime measures from Init() or a resume to
// the next pause and adds the result to the PlatformPrefs it was built with; saving those is a
// separate step. The time_mode value shows which case was taken: 1 for the stored day, 2 for a new
// day, 3 and 4 for the parts before and after midnight.
class OnlineTimeTest : public ::testing::Test, public sdktest::SdkWorld {
 protected:
  OnlineTimeTest() {
    // Local midnight falls at 16:00 UTC, so code that split days by UTC would give other totals
    // and dates.
    clock.Install(8 * 3600);  // local days are not UTC days
  }
  // Writes the JSON text directly, with the date in Unix seconds. It must come before Launch(),
  // since Init() is what reads the stored text.
  void Store(std::int64_t date, int seconds) {
    engine::PlayerPrefs::SetString(PlatformPrefs::PrefKey,
                                   "{\"OnlineDate\":" + std::to_string(date) + ",\"OnlineTime\":" + std::to_string(seconds) + "}");
  }
  void Launch() {
    time.Init();
    prefs.Init();
  }
  // The pause adds the stretch to the preferences and the save then stores it; the other order
  // would store the total without this stretch.
  void Pause() {
    time.OnApplicationPause(true);
    prefs.Save();
  }
  // Launches at one local moment and pauses at another.
  void Play(Korvane::LocalDateTime from, Korvane::LocalDateTime to) {
    clock.SetLocal(from.year, from.month, from.day, from.hour, from.minute);
    Launch();
    clock.SetLocal(to.year, to.month, to.day, to.hour, to.minute);
    Pause();
  }
  struct Point {
    std::string time, date, mode;
  };
  std::vector<Point> Points() {
    std::vector<Point> out;
    // Records for other events are skipped, including play_game_time_error, so an error never
    // counts as a point.
    for (const auto& r : sdktest::RecordsOf("path_login"))
      if (r.values.at("event") == "play_game_time") out.push_back({r.values.at("time"), r.values.at("date"), r.values.at("time_mode")});
    return out;
  }

  sdktest::FixedClock clock;
  PlatformPrefs prefs;
  // Members are built in the order they are declared, so prefs must stay above time, which is
  // given it here.
  GameRootTime time{prefs};
};

TEST_F(OnlineTimeTest, AStretchOnTheStoredDayAddsToIt) {
  Store(clock.Local(2026, 12, 18, 8, 0), 600);
  Play({2026, 12, 18, 10, 0}, {2026, 12, 18, 10, 5});
  // 600 s stored plus 5 minutes is 900.
  EXPECT_EQ(prefs.OnlineTime(), 900);
  ASSERT_EQ(Points().size(), 1u);
  EXPECT_EQ(Points()[0].time, "900");
  EXPECT_EQ(Points()[0].date, "20261218");
  EXPECT_EQ(Points()[0].mode, "1");
  EXPECT_EQ(sdktest::RecordsOf("path_login")[0].values.at("now"), std::to_string(clock.NowS()));
  // Only the total changes: the stored date keeps its 08:00 moment and does not move to the time
  // of the pause.
  EXPECT_EQ(engine::PlayerPrefs::GetString(PlatformPrefs::PrefKey),
            "{\"OnlineDate\":" + std::to_string(clock.Local(2026, 12, 18, 8, 0)) + ",\"OnlineTime\":900}");
}

TEST_F(OnlineTimeTest, TheFirstStretchOfANewDayStartsItsTotal) {
  Store(clock.Local(2026, 12, 17, 20, 0), 4000);
  Play({2026, 12, 18, 9, 0}, {2026, 12, 18, 9, 10});
  // Yesterday's 4000 s are not carried over; the total is just today's 10 minutes.
  EXPECT_EQ(prefs.OnlineTime(), 600);
  EXPECT_TRUE(Korvane::TimeUtil::IsSameDay(prefs.OnlineDate(), clock.Local(2026, 12, 18)));
  EXPECT_EQ(Points().at(0).mode, "2");
}

TEST_F(OnlineTimeTest, AStretchAcrossMidnightIsSplitBetweenTheTwoDays) {
  Store(clock.Local(2026, 12, 18, 12, 0), 1000);
  // Ten minutes fall on each side of midnight. The 18th gets 1000 + 600 = 1600 s and the 19th
  // starts with 600 s, reported in that order.
  Play({2026, 12, 18, 23, 50}, {2026, 12, 19, 0, 10});
  const auto points = Points();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].time, "1600");
  EXPECT_EQ(points[0].date, "20261218");
  EXPECT_EQ(points[0].mode, "3");
  EXPECT_EQ(points[1].time, "600");
  EXPECT_EQ(points[1].date, "20261219");
  EXPECT_EQ(points[1].mode, "4");
}

TEST_F(OnlineTimeTest, AcrossMidnightFromAnOlderStoredDayTheEveningGoesToItsOwnDay) {
  Store(clock.Local(2026, 12, 10, 12, 0), 1000);
  Play({2026, 12, 18, 23, 50}, {2026, 12, 19, 0, 10});
  const auto points = Points();
  ASSERT_EQ(points.size(), 2u);
  // The stored total belongs to neither day of the stretch, so both days start from zero.
  EXPECT_EQ(points[0].time, "600") << "not added to the 10th's total";
  EXPECT_EQ(points[0].date, "20261218");
  EXPECT_EQ(points[1].time, "600") << "the same total on another day is reported too";
  EXPECT_EQ(points[1].date, "20261219");
}

TEST_F(OnlineTimeTest, ASecondPauseOrAQuitAfterAPauseCountsNothingMore) {
  Play({2026, 12, 18, 10, 0}, {2026, 12, 18, 10, 5});
  clock.SetLocal(2026, 12, 18, 10, 30);
  // No resume came before this pause, so the 25 minutes since the last one are not counted.
  Pause();  // the quit's pause
  EXPECT_EQ(prefs.OnlineTime(), 300);
  time.OnApplicationPause(false);
  clock.SetLocal(2026, 12, 18, 10, 31);
  Pause();
  EXPECT_EQ(prefs.OnlineTime(), 360) << "a resume starts the next stretch";
  // Three pauses give only two records: the one that left the total at 300 reported nothing.
  EXPECT_EQ(Points().size(), 2u);
}

TEST_F(OnlineTimeTest, NothingIsCountedOrSavedBeforeInit) {
  Store(clock.Local(2026, 12, 18, 8, 0), 700);
  time.OnApplicationPause(false);
  clock.SetLocal(2026, 12, 18, 10, 0);
  // The save also does nothing before Init(); otherwise it would replace the stored 700 s with the
  // values of an object that never read them.
  Pause();
  EXPECT_EQ(engine::PlayerPrefs::GetString(PlatformPrefs::PrefKey),
            "{\"OnlineDate\":" + std::to_string(clock.Local(2026, 12, 18, 8, 0)) + ",\"OnlineTime\":700}");
  EXPECT_TRUE(Points().empty());
}

TEST_F(OnlineTimeTest, AClockSetBackCountsNothing) {
  Store(clock.Local(2026, 12, 18, 8, 0), 700);
  // The stretch would be minus 3600 s. It counts as zero, so the stored total is neither lowered
  // nor lost, and it is still reported.
  Play({2026, 12, 18, 10, 0}, {2026, 12, 18, 9, 0});
  EXPECT_EQ(prefs.OnlineTime(), 700);
  ASSERT_EQ(Points().size(), 1u);
  EXPECT_EQ(Points()[0].time, "700");
}

TEST_F(OnlineTimeTest, AnImpossibleDayTotalIsReportedAndReset) {
  // 86,000 s plus 10 minutes is 86,600 s, more than the 86,400 s of a day. The total goes back to
  // 0 and an error record is sent in place of the normal one.
  Store(clock.Local(2026, 12, 18, 1, 0), 86000);
  clock.SetLocal(2026, 12, 18, 10, 0);
  Launch();
  clock.SetLocal(2026, 12, 18, 10, 10);
  engine::testing::LogCapture log;
  Pause();
  EXPECT_EQ(prefs.OnlineTime(), 0);
  const auto errors = sdktest::RecordsOf("path_login");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].values.at("event"), "play_game_time_error");
  // rfind with position 0 tests only the start of the text, so whatever follows "now: " is left
  // unchecked.
  EXPECT_EQ(errors[0].values.at("info").rfind("time: 86600, date: 20261218, time_mode: 1, now: ", 0), 0u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "game_resume_time: "));
}

TEST_F(OnlineTimeTest, StoredRecordsReadLeniently) {
  clock.SetLocal(2026, 12, 18, 10, 0);
  struct Case {
    const char* text;
    std::int64_t date;
    int seconds;
  };
  const std::int64_t now = clock.NowS();
  // A missing date or unreadable text falls back to the current time, and missing seconds become
  // 0. A date that is present but not a number gives 0 instead, and negative seconds are raised to
  // 0.
  for (const Case& c : {Case{"{\"OnlineTime\":5}", now, 5}, Case{"", now, 0}, Case{"{ broken", now, 0},
                        Case{"{\"OnlineDate\":1700000000}", 1700000000, 0},
                        Case{"{\"OnlineDate\":\"x\",\"OnlineTime\":-4}", 0, 0}}) {
    SCOPED_TRACE(c.text);
    engine::PlayerPrefs::SetString(PlatformPrefs::PrefKey, c.text);
    // A fresh object for each case keeps values read from the previous text from filling a gap.
    PlatformPrefs p;
    p.Init();
    EXPECT_EQ(p.OnlineDate(), c.date);
    EXPECT_EQ(p.OnlineTime(), c.seconds);
  }
}

TEST_F(OnlineTimeTest, TheAdvertFrontForwardsPauseAndQuit) {
  clock.SetLocal(2026, 12, 18, 10, 0);
  // Init() starts the stretch in the advert front's own preferences, so the fixture's prefs and
  // time take no part in this test.
  AdManager::Instance()->Init();
  clock.SetLocal(2026, 12, 18, 10, 2);
  engine::Runtime::Current().SendApplicationPause(true);
  EXPECT_EQ(AdManager::mPrefs().OnlineTime(), 120);
  EXPECT_NE(engine::PlayerPrefs::GetString(PlatformPrefs::PrefKey).find("\"OnlineTime\":120"), std::string::npos);
  engine::Runtime::Current().SendApplicationPause(false);
  clock.SetLocal(2026, 12, 18, 10, 3);
  engine::Runtime::Current().SendApplicationQuit();
  // The quit comes without a pause before it and still adds the 60 s since the resume at 10:02.
  EXPECT_EQ(AdManager::mPrefs().OnlineTime(), 180);
}

}  // namespace
