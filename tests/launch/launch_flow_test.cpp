// The launch from the boot scene on: consent, the first launch's Play button, the permission
// ask, the network and token wait before the SDK starts, and when the loading screen hides.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "LaunchFlowSupport.h"
#include "android/AndroidDevice.h"
#include "core/flow/GameManager.h"
#include "data/KorvaneGameCommercializationManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/storage_temp_folder.h"
#include "screens/GarageGameManager.h"
#include "screens/IngameViewManager.h"
#include "core/kit/TimeUtil.h"
#include "sdk/CrashReporter.h"
#include "sdk/PublisherSettings.h"
#include "sdk/Velmo.h"

using android::AndroidDevice;
using launchtest::Index;
using launchtest::LaunchRun;
using Korvane::LoadingViewController;

namespace {

// The storage permissions in the order they must be requested. Tests compare the whole request
// list with this array, so a swapped order or an extra request fails.
const char* const kPermissions[] = {"android.permission.WRITE_EXTERNAL_STORAGE",
                                    "android.permission.READ_EXTERNAL_STORAGE"};

// Takes a first launch through its gates in turn. Consent holds back everything, then Play holds
// back the level load, the launch sequence and the permission ask, and after Play the load still
// has to last its minimum time. Each gate is given a few seconds to leak before it is opened, so a
// step that starts too early is caught here.
TEST(LaunchFlowTest, FirstLaunchWaitsForConsentThenPlayAndReachesTheHomeScreen) {
  engine::testing::TempFolder folder;
  LaunchRun run(folder.Path());
  engine::testing::LogCapture cap;
  ASSERT_TRUE(run.Boot());
  LoadingViewController* loading = run.Loading();
  EXPECT_TRUE(run.ConsentShown());
  EXPECT_TRUE(run.PlayShown());
  EXPECT_FALSE(run.BarShown());
  EXPECT_FALSE(run.Shown(&loading->loadingTxt->gameObject()));
  EXPECT_TRUE(run.Shown(loading->Statement.get()));

  run.Seconds(5);
  EXPECT_TRUE(run.ConsentShown()) << "the dialog stays until answered";
  EXPECT_FALSE(run.LevelLoaded());
  run.TapPlay();  // the dialog covers the screen: Play cannot be reached through it
  EXPECT_FALSE(loading->isBtnPlayBeClicked);

  run.TapAgree();
  EXPECT_FALSE(run.ConsentShown());
  EXPECT_TRUE(LoadingViewController::HasAgree());
  // The whole list is compared: agreeing makes one call into the activity, and nothing before it
  // has made another.
  EXPECT_EQ(AndroidDevice::Current().ActivityCalls(), std::vector<std::string>{"onMolvarClickUserAgreement"});
  run.Seconds(3);
  EXPECT_FALSE(run.LevelLoaded()) << "the level load waits for Play";
  EXPECT_FALSE(cap.Contains("AdManager.Init()")) << "the launch sequence waits for Play";
  EXPECT_TRUE(AndroidDevice::Current().PermissionRequests().empty());

  run.TapPlay();
  // Taken at the press, because the minimum loading time further down is measured from this moment
  // on the real-time clock.
  const float pressed = loading->timeClickPlay;
  EXPECT_TRUE(loading->isBtnPlayBeClicked);
  EXPECT_FALSE(run.PlayShown());
  EXPECT_TRUE(run.BarShown());
  // On the launch the bar starts half full, and the loop below checks that it does not drop under
  // that value again.
  EXPECT_FLOAT_EQ(loading->loadingSlider->value(), 0.5f);

  // Both values are gathered at each poll, so a screen that blinks off or a bar that jumps back
  // between two steps is noticed. The home check returns first, which leaves the arrival itself
  // out of the sample, since the screen may hide from then on.
  bool upThroughout = true;
  float barLeast = 1;
  ASSERT_TRUE(run.Until([&] {
    if (run.AtHome()) return true;
    upThroughout = upThroughout && run.Up();
    barLeast = std::min(barLeast, loading->loadingSlider->value());
    return false;
  }, 20));
  // A first launch may not reach home sooner than FirstLoadTimeLimit after the press, however
  // quickly the level has loaded.
  EXPECT_GE(engine::Time::realtimeSinceStartup() - pressed, LoadingViewController::FirstLoadTimeLimit);
  EXPECT_TRUE(upThroughout) << "the loading screen stays up until the home screen's entry";
  EXPECT_GE(barLeast, 0.5f);
  EXPECT_TRUE(cap.Contains("IngameManager.Prepare2PlayCrush"));
  EXPECT_TRUE(run.LevelLoaded());
  // Reaching home and hiding the screen are two events, so the hide gets its own wait.
  ASSERT_TRUE(run.Until([&] { return !run.Up(); }, 5));
  EXPECT_FALSE(Korvane::KorvaneGameCommercializationManager::Instance()->IsFirstEnterGame());
  // The permissions were not yet requested before Play, so this list stems from the launch
  // sequence that Play set off.
  EXPECT_EQ(AndroidDevice::Current().PermissionRequests(),
            (std::vector<std::string>{kPermissions[0], kPermissions[1]}));

  // The usage token must not appear in a log line. It has to be non-empty first, because find()
  // with an empty string matches at position 0 and every line would then be reported.
  const std::string token = Velmo::Velmo::Instance().Usage().getToken();
  ASSERT_FALSE(token.empty());
  for (const std::string& line : cap.Texts()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

// The first launch runs in a temporary that is destroyed at the end of its statement. The second
// run gets the same folder, and through it the stored consent, the first-launch flag and the time
// of the permission ask.
TEST(LaunchFlowTest, LaterLaunchLoadsWithoutConsentPlayOrAnotherPermissionAsk) {
  engine::testing::TempFolder folder;
  { ASSERT_TRUE(LaunchRun(folder.Path()).FirstLaunch()); }

  LaunchRun run(folder.Path());
  engine::testing::LogCapture cap;
  ASSERT_TRUE(run.Boot());
  EXPECT_FALSE(run.ConsentShown());
  EXPECT_FALSE(run.PlayShown());
  EXPECT_TRUE(run.BarShown());
  EXPECT_TRUE(run.Shown(run.Loading()->Statement.get())) << "still the launch loading";
  // With no Play button to wait for, the bar is already at half or more straight after boot.
  EXPECT_GE(run.Loading()->loadingSlider->value(), 0.5f);
  // Remembers a dialog or button seen at any poll, since a check at the end alone would miss one
  // that came up briefly and went away.
  bool consentEver = false;
  ASSERT_TRUE(run.Until([&] {
    consentEver = consentEver || run.ConsentShown() || run.PlayShown();
    return run.AtHome() && !run.Up();
  }, 10));
  EXPECT_FALSE(consentEver);
  EXPECT_TRUE(AndroidDevice::Current().PermissionRequests().empty()) << "asked less than two days ago";
}

// Refusing asks the application to quit and stores no consent, so HasAgree() stays false.
TEST(LaunchFlowTest, RefusingConsentQuits) {
  engine::testing::TempFolder folder;
  LaunchRun run(folder.Path());
  ASSERT_TRUE(run.Boot());
  run.TapRefuse();
  EXPECT_TRUE(engine::Application::IsQuitRequested());
  EXPECT_FALSE(LoadingViewController::HasAgree());
}

// The clock is the wall clock in whole seconds: a case whose second turned over is run again.
TEST(LaunchFlowTest, PermissionsAreAskedAtMostOnceInTwoDays) {
  // One stored state and whether it leads to a request. A set stored text wins over agoSeconds, so
  // the 0 in the damaged case goes unused.
  struct Case {
    const char* name;
    long long agoSeconds;  // < 0: nothing stored
    const char* stored;    // stored as is when set
    bool asked;
  };
  // The limit is strict: two days are 2 * 86400 = 172800 seconds, and that age is still too young,
  // while 172801 asks again. A missing time and one that is not a number both count as never
  // asked.
  const Case cases[] = {
      {"fresh install", -1, nullptr, true},
      {"an hour ago", 3600, nullptr, false},
      {"exactly two days ago", 172800, nullptr, false},
      {"two days and a second ago", 172801, nullptr, true},
      {"a damaged stored time", 0, "yesterday", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int attempt = 0; attempt < 3; ++attempt) {
      // Each attempt gets a new folder and run, so neither a stored time nor a recorded request
      // from the attempt before can influence it.
      engine::testing::TempFolder folder;
      LaunchRun run(folder.Path());
      const long long now = Korvane::TimeUtil::GetNowTimestampS();
      if (c.stored) engine::PlayerPrefs::SetString(LoadingViewController::kPermissionCheckLastKey, c.stored);
      else if (c.agoSeconds >= 0)
        engine::PlayerPrefs::SetString(LoadingViewController::kPermissionCheckLastKey, std::to_string(now - c.agoSeconds));
      LoadingViewController::CheckRequestPermission();
      // The stored time was worked out from now. If the second has turned over, an age of 172800
      // may have been judged as 172801 and the expected answer no longer holds, so the attempt is
      // dropped.
      if (Korvane::TimeUtil::GetNowTimestampS() != now) continue;
      const bool asked = !AndroidDevice::Current().PermissionRequests().empty();
      EXPECT_EQ(asked, c.asked);
      if (asked) {
        EXPECT_EQ(AndroidDevice::Current().PermissionRequests(),
                  (std::vector<std::string>{kPermissions[0], kPermissions[1]}));
        // Asking stores the current time in whole seconds as decimal text, which starts the next
        // two-day wait.
        EXPECT_EQ(engine::PlayerPrefs::GetString(LoadingViewController::kPermissionCheckLastKey), std::to_string(now));
      }
      break;
    }
  }
}

// Opens the conditions for the SDK start one at a time: Play without a network, Play accepted but
// the network gone, network without a token, and finally both. The start may happen at the last
// step and not before.
TEST(LaunchFlowTest, SdkStartsInOrderOnlyOnceTheNetworkIsUpAndTheTokenIsSet) {
  engine::testing::TempFolder folder;
  LaunchRun run(folder.Path(), /*network=*/false);
  // A delay this long keeps the token away for the whole test until it is set to 0 further down.
  AndroidDevice::Current().SetActivationDelay(1e9);
  engine::testing::LogCapture cap;
  ASSERT_TRUE(run.Boot());
  run.TapAgree();
  run.TapPlay();  // no network: only the toast, and the button stays
  EXPECT_FALSE(run.Loading()->isBtnPlayBeClicked);
  EXPECT_TRUE(run.PlayShown());
  EXPECT_TRUE(cap.Contains("Toast: "));
  // Drops the toast of the refused tap, so that the toast looked for after the wait must come from
  // the wait itself.
  cap.Clear();
  // The network is up just for the tap. Play is accepted, and the launch sequence then finds
  // itself offline and has to wait.
  run.NetworkOn(true);
  run.TapPlay();
  run.NetworkOn(false);
  ASSERT_TRUE(run.Loading()->isBtnPlayBeClicked);

  run.Seconds(12);
  EXPECT_FALSE(run.Loading()->bInitSdk);
  EXPECT_FALSE(cap.Contains("AdManager.Init()"));
  EXPECT_TRUE(cap.Contains("Toast: ")) << "the player is told about the network";

  run.NetworkOn(true);  // network, but still no token
  run.Seconds(3);
  EXPECT_FALSE(run.Loading()->bInitSdk);
  EXPECT_FALSE(cap.Contains("AdManager.Init()"));
  // The level flow asks for its own tests once the services are up; the SDK's presets wait.
  auto presets = [] {
    // Keeps the preset diversions in the order they were triggered and leaves out those the level
    // flow asks for.
    std::vector<std::string> out;
    for (const std::string& d : AndroidDevice::Current().TriggeredDiversions())
      if (d.rfind("DIV_PRESET_", 0) == 0) out.push_back(d);
    return out;
  };
  EXPECT_TRUE(presets().empty());

  // The token is the last condition missing, so the start must follow within two seconds, with no
  // further tap.
  AndroidDevice::Current().SetActivationDelay(0);
  ASSERT_TRUE(run.Until([&] { return run.Loading()->bInitSdk; }, 2));
  const auto lines = cap.Texts();
  const long ads = Index(lines, "AdManager.Init()");
  const long cache = Index(lines, "VelmoTuCache Init");
  // Index() gives -1 for a line that is not there. Once ads is known to be 0 or more, the
  // comparison below also fails when the cache line is missing.
  ASSERT_GE(ads, 0);
  EXPECT_GT(cache, ads);
  // Comparing the whole list checks the order and also that no preset is triggered twice.
  EXPECT_EQ(presets(),
            (std::vector<std::string>{"DIV_PRESET_1", "DIV_PRESET_2", "DIV_PRESET_3", "DIV_PRESET_4", "DIV_PRESET_5"}));
  EXPECT_TRUE(sdk::CrashReporter::IsHandlerInstalled());
  run.Seconds(2);
  EXPECT_EQ(Index(cap.Texts(), "AdManager.Init()"), ads);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("AdManager.Init()") != std::string::npos; }),
            1);
}

// Hiding needs two things, the SDK and the level, which can finish in either order. Each half of
// the test holds one of them back and checks that the other alone does not hide the screen.
TEST(LaunchFlowTest, LoadingScreenHidesOnlyOnceBothTheSdkAndTheLevelAreReady) {
  engine::testing::TempFolder folder;
  { ASSERT_TRUE(LaunchRun(folder.Path()).FirstLaunch()); }

  {  // the level first: a later launch without network loads its level but keeps the screen up
    LaunchRun run(folder.Path(), /*network=*/false);
    ASSERT_TRUE(run.Boot());
    ASSERT_TRUE(run.Until([&] { return run.AtHome(); }, 10));
    // Home has been reached, so five more seconds with the screen up show that it is waiting for
    // the SDK.
    run.Seconds(5);
    EXPECT_TRUE(run.Up());
    // The level is already there, so the return of the network is enough to start the SDK and hide
    // the screen, with no second load.
    run.NetworkOn(true);
    ASSERT_TRUE(run.Until([&] { return !run.Up(); }, 2));
    EXPECT_TRUE(run.Loading()->bInitSdk);
  }

  // The SDK first: on a first launch the SDK is up long before the 3 s after Play have passed.
  engine::testing::TempFolder fresh;
  LaunchRun run(fresh.Path());
  AndroidDevice::Current().SetActivationDelay(0);
  ASSERT_TRUE(run.Boot());
  run.TapAgree();
  run.TapPlay();
  ASSERT_TRUE(run.Until([&] { return run.Loading()->bInitSdk; }, 2));
  EXPECT_FALSE(run.AtHome());
  EXPECT_TRUE(run.Up());
  ASSERT_TRUE(run.Until([&] { return run.AtHome(); }, 10));
  // The SDK came up earlier, so the screen has nothing left to wait for and must go within a
  // second of reaching home.
  ASSERT_TRUE(run.Until([&] { return !run.Up(); }, 1));
}

TEST(LaunchFlowTest, TheGarageLoadsRegistersAndIsPutAwayForTheCrushMode) {
  engine::testing::TempFolder folder;
  LaunchRun run(folder.Path());
  engine::testing::LogCapture cap;
  ASSERT_TRUE(run.FirstLaunch());
  auto* ingame = Korvane::IngameManager::Instance();
  ASSERT_TRUE(ingame->GarageGameMgr);
  // The manager has to live in the Garage scene itself, which shows that the scene was loaded and
  // its manager registered with IngameManager.
  EXPECT_EQ(ingame->GarageGameMgr->gameObject().scene(), engine::SceneManager::GetSceneByName("Garage").handle());
  // The garage stays loaded with its root hidden, so it can exist beside the crush mode without
  // being seen.
  EXPECT_FALSE(run.Shown(ingame->GarageGameMgr->Root.get()));
  EXPECT_FALSE(cap.Contains(engine::LogLevel::Error, "Garage"));
}

}  // namespace

namespace {

TEST(LaunchFlowTest, LevelToLevelChangeHidesTheScreensUnloadsFirstAndDropsARequestMadeMeanwhile) {
  engine::testing::TempFolder folder;
  LaunchRun run(folder.Path());
  ASSERT_TRUE(run.FirstLaunch());
  Korvane::ViewManager* root = Korvane::ViewManager::Instance();
  ASSERT_EQ(root->IngameViewManager()->CurrentState(), Korvane::IngameViewStates::Main);
  // The launch has already counted loads, so the check at the end compares with this value instead
  // of a fixed number.
  const int loadsBefore = Korvane::GameManager::instance()->loadCount;

  // Records loads and unloads in one list, because their order relative to each other is what
  // counts. The listeners hold a reference to this local and must be removed before it goes out of
  // scope.
  std::vector<std::string> order;
  auto loaded = engine::SceneManager::sceneLoaded().AddListener(
      [&](engine::Scene s, engine::LoadSceneMode) { order.push_back("load " + s.name()); });
  auto unloaded = engine::SceneManager::sceneUnloaded().AddListener(
      [&](engine::Scene s) { order.push_back("unload " + s.name()); });

  engine::testing::LogCapture cap;
  // Long frames: the road spans several passes of the poll, so the dots have to move.
  run.frameSeconds = 0.25;
  // Emptied so that the first text collected below cannot be the one-dot text. Repeats are
  // skipped, so an equal first entry would shift the indices checked later.
  run.Loading()->SetLoadingText("");
  root->ChangeScene2Ingame({0, 0});
  root->ChangeScene2Ingame({0, 0});  // dropped: a change runs
  EXPECT_TRUE(root->IsChangingScene());
  // The game screens are hidden at once with the request, before the old level is unloaded.
  EXPECT_EQ(root->IngameViewManager()->CurrentState(), Korvane::IngameViewStates::HideAll);
  EXPECT_TRUE(run.Up());
  EXPECT_FALSE(run.ConsentShown());
  EXPECT_FALSE(run.PlayShown());
  EXPECT_FALSE(run.Shown(run.Loading()->Statement.get())) << "only the launch loading shows it";

  std::vector<std::string> texts;
  float barLeast = 1;
  ASSERT_TRUE(run.Until([&] {
    const std::string& t = run.Loading()->loadingTxt->text();
    // Notes a text when it differs from the last one, so a text held for many frames counts once.
    if (texts.empty() || texts.back() != t) texts.push_back(t);
    barLeast = std::min(barLeast, run.Loading()->loadingSlider->value());
    return !root->IsChangingScene();
  }, 10));
  run.Seconds(3);  // a second change, had it started, would have come to an end by now
  EXPECT_FALSE(run.Up()) << "the SDK is up since the launch: the screen hides with the level";
  EXPECT_GE(barLeast, 0.5f);
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[1], "加载中.") << "each load starts with one dot";
  EXPECT_EQ(texts[2], "加载中..") << "and the dots move on with each pass";
  const std::string level = LaunchRun::kFirstLevel;
  // One unload followed by one load. Had the second request been carried out or queued, another
  // pair would follow.
  EXPECT_EQ(order, (std::vector<std::string>{"unload " + level, "load " + level}));
  EXPECT_EQ(Korvane::GameManager::instance()->loadCount, loadsBefore + 1);
  EXPECT_EQ(cap.Count("IngameManager.Prepare2PlayCrush"), 1) << "one change, one hand-over";
  EXPECT_EQ(Index(cap.Texts(), "LoginViewFinishLoading"), -1) << "later exits send no usage record";

  root->ChangeScene2Ingame({0, 0});
  EXPECT_TRUE(root->IsChangingScene()) << "accepted once the last change ended";
  // The change just accepted is still running and would call the listeners later, after the list
  // they write to is gone.
  engine::SceneManager::sceneLoaded().RemoveListener(loaded);
  engine::SceneManager::sceneUnloaded().RemoveListener(unloaded);
}

TEST(LaunchFlowTest, ALevelThatDoesNotLoadShowsAMessageAndARetryThatLoadsItOnceItCan) {
  engine::testing::TempFolder folder;
  LaunchRun run(folder.Path());
  ASSERT_TRUE(run.FirstLaunch());
  // This is a reference to the live configuration and the copy below keeps the original groups.
  // Every group is then pointed at a scene that does not exist, so the load fails whichever group
  // the level falls in.
  auto& levels = Korvane::KorvaneGameCommercializationManager::Instance()->GameConfigMgr->LevelsConfig;
  const auto shipped = levels.ConfigLevelsGroup;
  for (auto& group : levels.ConfigLevelsGroup) group.SceneNames = {"NoSuchLevel"};

  engine::testing::LogCapture cap;
  Korvane::IngameManager::Instance()->LoadSubScene(0);
  ASSERT_TRUE(run.Until([&] { return run.RetryShown(); }, 10));
  EXPECT_TRUE(run.Up());
  EXPECT_EQ(run.Loading()->loadingTxt->text(), LoadingViewController::kLoadFailedText);
  EXPECT_TRUE(run.Shown(&run.Loading()->loadingTxt->gameObject()));
  EXPECT_FALSE(run.BarShown());
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "level 0 did not load ('NoSuchLevel'"));
  run.Seconds(5);
  EXPECT_TRUE(run.RetryShown()) << "the message stays until the player answers";
  EXPECT_FALSE(run.AtHome());
  // A failed load must not hand over to the crush mode, or the player would be sent into a level
  // that is not there.
  EXPECT_EQ(cap.Count("IngameManager.Prepare2PlayCrush"), 0);

  run.TapRetry();  // still missing: the message comes back
  // A short step is enough for the tap to replace the message with the bar, well before the new
  // attempt has failed too.
  run.Seconds(0.1);
  EXPECT_FALSE(run.RetryShown());
  EXPECT_TRUE(run.BarShown());
  ASSERT_TRUE(run.Until([&] { return run.RetryShown(); }, 10));
  // One error for each failed attempt, so two by now.
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "offering a retry"), 2);

  // Put back while the message is up. The retry looks the level up again instead of repeating the
  // old scene name, which is why it can now succeed.
  levels.ConfigLevelsGroup = shipped;
  run.TapRetry();
  ASSERT_TRUE(run.Until([&] { return run.AtHome() && !run.Up(); }, 10));
  EXPECT_TRUE(run.LevelLoaded());
  EXPECT_FALSE(run.RetryShown());
  // The failed attempts must not leave the change flag set, since a set flag makes
  // ChangeScene2Ingame drop later requests.
  EXPECT_FALSE(Korvane::ViewManager::Instance()->IsChangingScene());
}

}  // namespace

namespace {

// A screen point over the link with that id, found by sweeping the label's rectangle.
std::optional<engine::Vector2> PointOverLink(const engine::Text& text, const std::string& id) {
  // Stays -1 for an id the text does not contain. The outer loop then ends at once and the result
  // is empty, so the caller's assertion reports the missing link.
  int index = -1;
  for (size_t i = 0; i < text.links().size(); ++i)
    if (text.links()[i].id == id) index = static_cast<int>(i);
  const engine::Rect r = text.rectTransform().worldRect();
  // A step of 2 keeps the sweep short and still hits a link that is at least that wide and high.
  for (float y = r.yMin(); index >= 0 && y < r.yMax(); y += 2)
    for (float x = r.xMin(); x < r.xMax(); x += 2)
      if (text.FindIntersectingLink({x, y}) == index) return engine::Vector2{x, y};
  return std::nullopt;
}

TEST(LaunchFlowTest, ConsentLinksOpenTheirPagesAndLeaveTheDialogUp) {
  engine::testing::TempFolder folder;
  LaunchRun run(folder.Path());
  ASSERT_TRUE(run.Boot());
  Korvane::UILaunchAgreement* agreement = run.Loading()->launchAgreement.get();
  const engine::Text& text = *agreement->mLinkTextEvent->mText;
  const std::string host = Korvane::PublisherSettings::WebHost();
  // The address opened is this host with the path appended, so checking the scheme here covers
  // both pages.
  ASSERT_EQ(host.rfind("https://", 0), 0u);
  for (auto [id, path] : {std::pair{"privacy", Korvane::UILaunchAgreement::kPrivacyPolicyPath},
                          std::pair{"user", Korvane::UILaunchAgreement::kUserAgreementPath}}) {
    SCOPED_TRACE(id);
    auto at = PointOverLink(text, id);
    ASSERT_TRUE(at);
    run.input.Tap(*at);
    ASSERT_FALSE(run.runner.openedUrls().empty());
    // Looks at the newest address, because the list still holds the one from the link before.
    EXPECT_EQ(run.runner.openedUrls().back(), host + path);
  }
  // Reading the pages is not an answer: the dialog stays up and no consent is stored.
  EXPECT_TRUE(run.ConsentShown());
  EXPECT_FALSE(LoadingViewController::HasAgree());
}

}  // namespace
