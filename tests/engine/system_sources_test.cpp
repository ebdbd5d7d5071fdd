/*
 * Checks the engine's calendar, random numbers and link opening with controlled inputs in place of
 * the machine's. A manual clock drives the calendar, fixed seeds drive the generators, and the
 * runner records the links that are handed over. The desktop opener alone starts a real process, a
 * small script that writes down the arguments it got.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/system/RandomSource.h"
#include "engine/system/UrlOpener.h"
#include "engine/core/WallClock.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

using namespace engine;
using engine::testing::LogCapture;
using engine::testing::Runner;

namespace {

TEST(CalendarTest, CivilTimeRoundTripsAcrossEpochLeapDaysAndBeforeNineteenSeventy) {
  struct Case {
    long long unix;
    CivilTime civil;
  } cases[] = {
      {0, {1970, 1, 1, 0, 0, 0}},
      {951782400, {2000, 2, 29, 0, 0, 0}},
      {1709251199, {2024, 2, 29, 23, 59, 59}},
      {-1, {1969, 12, 31, 23, 59, 59}},
  };
  // Each pair is checked in both directions, so a mistake that cancels itself out in a round trip
  // still shows.
  for (const Case& c : cases) {
    EXPECT_EQ(CivilFromUnixSeconds(c.unix), c.civil) << c.unix;
    EXPECT_EQ(UnixSecondsFromCivil(c.civil), c.unix) << c.unix;
  }
}

TEST(CalendarTest, AnInjectedClockAndZoneDriveStampsAndLocalDays) {
  Runner run;
  auto clock = std::make_shared<ManualWallClock>();
  Calendar::Use(clock);
  clock->SetUnixSeconds(30.9999);  // stamps truncate
  EXPECT_EQ(Calendar::UnixSeconds(), 30);
  EXPECT_EQ(Time::UnixSeconds(), 30);
  // 30.9999 s is 30999.9 ms, cut to 30999, and at ten million ticks a second it is exactly
  // 309999000.
  EXPECT_EQ(Calendar::UnixMilliseconds(), 30999);
  EXPECT_EQ(Calendar::UnixTicks(), 309999000);

  // 2024-03-01 15:59:59 and 16:00:01 UTC: the same UTC day, but in UTC+8 either side of midnight.
  clock->SetUtcOffsetSeconds(8 * 3600);
  long long before = UnixSecondsFromCivil({2024, 3, 1, 15, 59, 59});
  EXPECT_EQ(Calendar::LocalTime(before), (CivilTime{2024, 3, 1, 23, 59, 59}));
  EXPECT_EQ(Calendar::LocalTime(before + 2), (CivilTime{2024, 3, 2, 0, 0, 1}));

  // The clock is set through a static call, so one left in place would carry over into later
  // tests.
  Calendar::Use(nullptr);  // back to the machine's clock
  EXPECT_GT(Calendar::UnixSeconds(), 1600000000);
}

TEST(RandomTest, SeededSourcesRepeatAndStayInRange) {
  RandomSource a(42), b(42), c(43);
  bool differs = false;
  // a and b must draw equally often to stay in step. One draw of c may happen to equal a's, so a
  // single difference in 100 is enough.
  for (int i = 0; i < 100; ++i) {
    std::uint32_t x = a.NextUInt();
    EXPECT_EQ(x, b.NextUInt());
    differs = differs || x != c.NextUInt();
  }
  EXPECT_TRUE(differs);

  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // The upper bound of an integer range is left out: -3 to 4 gives -3 up to 3, the seven values
    // counted below.
    int r = a.Range(-3, 4);
    EXPECT_TRUE(r >= -3 && r < 4) << r;
    seen.insert(r);
    // Float bounds may come in reverse order, and both ends are allowed.
    float f = a.Range(2.0f, 1.0f);
    EXPECT_TRUE(f >= 1.0f && f <= 2.0f) << f;
    float v = a.Value();
    EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << v;
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(a.Range(5, 5), 5);
  // An empty or reversed integer range gives its first argument back.
  EXPECT_EQ(a.Range(5, -1), 5);

  Runner run;  // the shared generator reseeds like a source of its own
  Random::InitState(7);
  int first = Random::Range(0, 1000);
  Random::InitState(7);
  EXPECT_EQ(Random::Range(0, 1000), first);
}

TEST(OpenUrlTest, WebAndMailLinksAreHandedOverAndOthersRefused) {
  Runner run;
  LogCapture log;
  EXPECT_TRUE(Application::OpenURL("https://example.org/privacy?a=1&b=2"));
  EXPECT_TRUE(Application::OpenURL("mailto:support@example.org?subject=Hi"));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "-h", "", "https://a\nb",
                          "xdg-open https://x"})
    EXPECT_FALSE(Application::OpenURL(bad)) << bad;
  EXPECT_EQ(run.openedUrls(), (std::vector<std::string>{"https://example.org/privacy?a=1&b=2",
                                                        "mailto:support@example.org?subject=Hi"}));
  // One error for each of the six refused links, the empty one included.
  EXPECT_EQ(log.Count(LogLevel::Error), 6);
  // The query stays out of the log: a support mail's body carries the player's id.
  EXPECT_TRUE(log.Contains("Application.OpenURL https://example.org/privacy?..."));
  EXPECT_FALSE(log.Contains("a=1"));
  EXPECT_FALSE(log.Contains("subject=Hi"));
}

TEST(OpenUrlTest, TheDesktopOpenerPassesTheLinkAsOneArgumentWithoutAShell) {
  namespace fs = std::filesystem;
  std::string dir = (fs::temp_directory_path() / "giants-opener-XXXXXX").string();
  // mkdtemp fills in the X characters inside dir itself, so dir holds the real name from here on.
  ASSERT_TRUE(::mkdtemp(dir.data()));
  fs::path out = fs::path(dir) / "args";
  fs::path fake = fs::path(dir) / "fake-open";
  {
    // The inner scope closes the script before it is run; text may still be buffered until then,
    // and Linux refuses to execute a file that is open for writing.
    std::ofstream script(fake);
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
  }
  fs::permissions(fake, fs::perms::owner_all);

  DesktopUrlOpener opener(fake.string());
  // The semicolon, space, ampersand and $(id) would each change the command if a shell read it.
  // The output must show one argument with all of them intact.
  std::string url = "https://example.org/?q=1;touch " + dir + "/pwned&x=$(id)";
  ASSERT_TRUE(opener.Open(url));
  // The script writes its file in another process, so it must have ended before the file is read.
  opener.WaitAll();
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(fs::path(dir) / "pwned"));

  LogCapture log;
  DesktopUrlOpener missing("giants-no-such-opener");
  EXPECT_FALSE(missing.Open("https://example.org"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  fs::remove_all(dir);
}

}  // namespace
