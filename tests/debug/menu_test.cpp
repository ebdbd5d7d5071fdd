// The debug menu: the host's pages and close button, the access code, the main page's controls,
// the level picker and the vehicle picker, on a menu built from the engine's widgets.

#include <gtest/gtest.h>

#include "DebugTestSupport.h"
#include "debug/DebugCarSelectView.h"
#include "debug/DebugLevelSelectView.h"
#include "debug/DebugMainView.h"
#include "debug/DebugPasswordView.h"
#include "debug/DebugViewManager.h"
#include "engine/core/Log.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/core/Time.h"
#include "engine/storage_temp_folder.h"
#include <filesystem>
#include <fstream>
#include "engine/core/Application.h"

using namespace Korvane;
using engine::GameObject;

namespace {

// The tests build their accepted and refused entries around this text.
constexpr const char* kCode = "@testcode";

// The object is parented and given its rectangle before the widget is added, so the widget finds
// both in place.
template <class T>
T* Widget(GameObject* parent, const std::string& name) {
  GameObject* o = GameObject::Create(name);
  o->transform().SetParent(&parent->transform());
  o->AddComponent<engine::RectTransform>();
  return o->AddComponent<T>();
}

engine::Text* Label(GameObject* parent, const std::string& name = "Label") {
  return Widget<engine::Text>(parent, name);
}

// The base fixture is constructed first, so the link's slots already answer when the menu below is
// built and woken.
class DebugMenu : public ::testing::Test, public debugtest::DebugTest {
 protected:
  DebugMenu() {
    // Points resource lookups at a temporary folder, so the vehicle templates found are the ones a
    // test writes there.
    engine::Application::SetResourcesPath(resources.Path().string());
    GameObject* root = GameObject::Create("DebugViewManager");
    root->SetActive(false);  // wired up before it wakes, as a loaded scene is
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    host = root->AddComponent<DebugViewManager>();

    host->btnClose = Widget<engine::Button>(root, "btnClose");
    // The host switches the counter as a whole object, so it takes the game object rather than the
    // text on it.
    host->fpsCounter = &Widget<engine::Text>(root, "fpsCounter")->gameObject();

    main = Widget<DebugMainView>(root, "DebugMainView");
    GameObject* m = &main->gameObject();
    main->btnLevelSelect = Widget<engine::Button>(m, "btnLevelSelect");
    main->btnCarSelect = Widget<engine::Button>(m, "btnCarSelect");
    // Goes through pointers to members, so a toggle added to the page has to be added to this list
    // as well. The objects all share one name and can be told apart only through the page's
    // fields.
    for (auto toggle : {&DebugMainView::tgePlayingViewUI, &DebugMainView::tgeFPSCounter,
                        &DebugMainView::tgeEnvironmentRenderer, &DebugMainView::tgeCarRenderer,
                        &DebugMainView::tgeCarTrackRenderer, &DebugMainView::tgeSkyboxRenderer,
                        &DebugMainView::tgeGiantRenderer, &DebugMainView::tgeGamePlayLogic,
                        &DebugMainView::tgeFPS120, &DebugMainView::tgePhysicsSimulation,
                        &DebugMainView::tgeHCControl})
      main->*toggle = Widget<engine::Toggle>(m, "toggle");
    main->sldControlSensitivity = Widget<engine::Slider>(m, "sldControlSensitivity");
    main->textControlSensitivity = Label(m, "textControlSensitivity");
    main->sldControlSensitivityHC = Widget<engine::Slider>(m, "sldControlSensitivityHC");
    main->textControlSensitivityHC = Label(m, "textControlSensitivityHC");
    main->sldRenderScale = Widget<engine::Slider>(m, "sldRenderScale");
    main->textRenderScale = Label(m, "textRenderScale");

    levels = Widget<DebugLevelSelectView>(root, "DebugLevelSelectView");
    levels->btnBack = Widget<engine::Button>(&levels->gameObject(), "btnBack");
    // The template has a parent of its own, so counting that parent's children gives the template
    // plus the buttons made from it.
    GameObject* grid = GameObject::Create("Grid");
    grid->transform().SetParent(&levels->gameObject().transform());
    levels->btnLevelTemplate = Widget<engine::Button>(grid, "btnLevelTemplate");
    Label(&levels->btnLevelTemplate->gameObject());

    cars = Widget<DebugCarSelectView>(root, "DebugCarSelectView");
    cars->btnBack = Widget<engine::Button>(&cars->gameObject(), "btnBack");
    engine::Dropdown* dropdown = Widget<engine::Dropdown>(&cars->gameObject(), "btnCarSelectTemplate");
    // Made before the caption, so that a search for the first text below the dropdown finds the
    // label, which is the one that carries \"Car 1\" and so on.
    Label(&dropdown->gameObject());
    dropdown->captionText = Label(&dropdown->gameObject(), "Caption");
    dropdown->listRoot = &Widget<engine::RectTransform>(&dropdown->gameObject(), "List")->gameObject();
    dropdown->itemTemplate = Widget<engine::Button>(&*dropdown->listRoot, "Item");
    Label(&dropdown->itemTemplate->gameObject());
    cars->btnCarSelectTemplate = dropdown;

    password = Widget<DebugPasswordView>(root, "DebugPasswordView");
    password->btnUnlock = Widget<engine::Button>(&password->gameObject(), "btnUnlock");
    password->textInputPassword = Widget<engine::InputField>(&password->gameObject(), "textInputPassword");
    password->UseAccessCode(kCode);

    // The host needs all four pages before it wakes, since it switches between them from then on.
    host->debugMainView = main;
    host->debugLevelSelectView = levels;
    host->debugCarSelectView = cars;
    host->debugPasswordView = password;
    root->SetActive(true);
  }

  // Checks that the button can act before invoking it, as a real press would require. A failed
  // assertion here returns from this helper only; the calling test records the failure and carries
  // on.
  void Click(engine::Button* b) {
    // The name is read only when there is a button, so a null one gives a message instead of a
    // crash.
    ASSERT_TRUE(b && b->CanAct()) << (b ? b->gameObject().name() : "no button");
    b->onClick.Invoke();
  }
  // Replaces whatever the field held, so repeated attempts don't add up.
  void TypeCode(const std::string& text) {
    password->textInputPassword->set_text(text);
    Click(password->btnUnlock.get());
  }
  // Works from a locked menu: the request for the main page is diverted to the code page, and the
  // right code then completes it. Tests that need an open menu call this after setting up the
  // board and the game, because the page reads them when it opens.
  void Unlock() {
    host->ChangeState(DebugViewStates::Main);
    TypeCode(kCode);
    ASSERT_EQ(host->CurrentState(), DebugViewStates::Main);
  }
  // Looks at the button's own flag, not at whether its parents are active.
  bool CloseShown() const { return host->btnClose->gameObject().activeSelf(); }
  // Expects a text on or below each button; the result keeps the buttons' order.
  std::vector<std::string> Labels(const std::vector<engine::Ref<engine::Button>>& buttons) const {
    std::vector<std::string> out;
    for (auto& b : buttons) out.push_back(b->gameObject().GetComponentInChildren<engine::Text>()->text());
    return out;
  }

  // Declared ahead of the pages, and constructed before the constructor's body asks for its path.
  engine::testing::TempFolder resources;
  DebugViewManager* host = nullptr;
  DebugMainView* main = nullptr;
  DebugLevelSelectView* levels = nullptr;
  DebugCarSelectView* cars = nullptr;
  DebugPasswordView* password = nullptr;
};

TEST_F(DebugMenu, StartsHiddenAndTheAccessCodeOpensTheMainPage) {
  EXPECT_EQ(host->CurrentState(), DebugViewStates::HideAll);
  EXPECT_FALSE(main->gameObject().activeSelf());
  EXPECT_FALSE(host->fpsCounter->activeSelf());

  // The settings popup asks for the main page; the access code comes first.
  host->ChangeState(DebugViewStates::Main);
  EXPECT_EQ(host->CurrentState(), DebugViewStates::Password);
  EXPECT_FALSE(main->IsShow());
  EXPECT_TRUE(password->IsShow());
  EXPECT_TRUE(CloseShown());
  // While locked, asking for another page doesn't get round the code either.
  host->ChangeState(DebugViewStates::LevelSelect);
  EXPECT_EQ(host->CurrentState(), DebugViewStates::Password);

  // Extra characters on both sides are accepted: the entry has to contain the code, not equal it.
  TypeCode("xx" + std::string(kCode) + "yy");
  EXPECT_TRUE(password->UnLocked());
  // The first request for the main page is honoured without being made again.
  EXPECT_EQ(host->CurrentState(), DebugViewStates::Main);
  EXPECT_TRUE(main->IsShow());
  EXPECT_FALSE(password->IsShow());
}

TEST_F(DebugMenu, AWrongCodeOpensNothingAndIsNotLogged) {
  engine::testing::LogCapture log;
  host->ChangeState(DebugViewStates::Main);
  // One entry lacks the last character, one differs only in case, one is empty and one lacks the
  // first character.
  for (std::string wrong : {"@testcod", "@TESTCODE", "", "testcode"}) {
    TypeCode(wrong);
    EXPECT_EQ(host->CurrentState(), DebugViewStates::Password) << wrong;
    EXPECT_FALSE(password->UnLocked());
    // The button must still be there for another try.
    EXPECT_TRUE(password->btnUnlock->gameObject().activeSelf());
  }
  // Searches for the stem shared by the code and the first wrong entry, so one check covers both
  // of them.
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("@testcod"), std::string::npos) << line;
  EXPECT_TRUE(log.Contains("access code refused"));
  // Closing from the code page hides the whole menu.
  Click(host->btnClose.get());
  EXPECT_EQ(host->CurrentState(), DebugViewStates::HideAll);
  EXPECT_FALSE(password->gameObject().activeSelf());
}

TEST_F(DebugMenu, ABuildWithoutACodeHasNoWayIn) {
  // Replaces the code set by the fixture before the page is opened.
  password->UseAccessCode("");
  host->ChangeState(DebugViewStates::Main);
  TypeCode("anything");
  EXPECT_EQ(host->CurrentState(), DebugViewStates::Password);
  EXPECT_FALSE(password->UnLocked());
}

// Of the pages visited here only the main one shows the button, but the code page shows it as
// well: without it a user who has no code couldn't leave the menu.
TEST_F(DebugMenu, TheCloseButtonShowsOnTheMainPageOnly) {
  Unlock();
  EXPECT_TRUE(CloseShown());
  Click(main->btnLevelSelect.get());
  EXPECT_EQ(host->CurrentState(), DebugViewStates::LevelSelect);
  EXPECT_FALSE(CloseShown());
  EXPECT_FALSE(main->gameObject().activeSelf());
  Click(levels->btnBack.get());
  EXPECT_EQ(host->CurrentState(), DebugViewStates::Main);
  EXPECT_TRUE(CloseShown());
  // The button that was clicked to leave must be usable again on return.
  EXPECT_TRUE(main->btnLevelSelect->gameObject().activeSelf());
  // Closing goes straight to the hidden state, which takes the close button along.
  Click(host->btnClose.get());
  EXPECT_EQ(host->CurrentState(), DebugViewStates::HideAll);
  EXPECT_FALSE(CloseShown());
  // Once typed, the code holds for the rest of the run.
  host->ChangeState(DebugViewStates::Main);
  EXPECT_EQ(host->CurrentState(), DebugViewStates::Main);
}

TEST_F(DebugMenu, ASecondHostRemovesItselfAndLeavesTheFirstWorking) {
  GameObject* second = GameObject::Create("DebugViewManager");
  auto* other = second->AddComponent<DebugViewManager>();
  // Taken before the frame runs: unlike the raw pointer, it turns false once the object is
  // destroyed, so it can be tested afterwards.
  engine::Ref<GameObject> secondRef = second;
  // The surplus host is gone only after a frame has run.
  runner.Frame();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(DebugViewManager::Instance(), host);
  (void)other;
  // Shows that the removal didn't take the first host's pages or state with it.
  Unlock();
  EXPECT_TRUE(main->IsShow());
}

TEST_F(DebugMenu, TheMainPageShowsTheBoardWithoutChangingIt) {
  // Set before the page opens and different from each other, so toggles that ignored the board
  // would be caught.
  board.Option_Div_Prop_Assemble = 1;
  board.EnableGiantRenderer = false;
  game.divideRatio = 0.015625f;
  int setterCalls = 0;
  // Replaces the fixture's setters with counters. Filling in a slider must not be taken for a user
  // moving it, or just opening the page would rewrite the game's values.
  DebugGameLink::Current().setDivideRatio = [&](float) { ++setterCalls; };
  DebugGameLink::Current().setMultiplier = [&](float) { ++setterCalls; };
  Unlock();
  EXPECT_TRUE(main->tgeHCControl->isOn());
  EXPECT_FALSE(main->tgeGiantRenderer->isOn());
  EXPECT_TRUE(main->tgeSkyboxRenderer->isOn());
  EXPECT_EQ(setterCalls, 0);
  EXPECT_EQ(board.Option_Div_Prop_Assemble, 1);
  // A ratio of 1/64 is a count of 64, and counts 1 to 100 are spread over the slider as (64 - 1) /
  // 99 = 0.6363636.
  EXPECT_FLOAT_EQ(main->sldControlSensitivity->value(), 63.0f / 99.0f);
  EXPECT_EQ(main->textControlSensitivity->text(), "Control Sensitivity:0.6363636");
  // Searching backwards from position 0 tests for a prefix, so the later digits are left open. The
  // value is (5.3318 - 0.015625) / 63.984375, about 0.083.
  EXPECT_EQ(main->textControlSensitivityHC->text().rfind("Control Sensitivity(HC):0.08", 0), 0u);
  // The render-scale slider and its text stay hidden, while the sensitivity slider beside them is
  // shown.
  EXPECT_FALSE(main->sldRenderScale->gameObject().activeSelf());
  EXPECT_FALSE(main->textRenderScale->gameObject().activeSelf());
  EXPECT_TRUE(main->sldControlSensitivityHC->gameObject().activeSelf());
}

TEST_F(DebugMenu, MainPageControlsWriteThroughTheBoard) {
  Unlock();
  main->tgeHCControl->set_isOn(false);
  EXPECT_EQ(board.Option_Div_Prop_Assemble, 0);
  main->tgePlayingViewUI->set_isOn(false);
  EXPECT_FALSE(game.canvasVisible);
  main->sldControlSensitivity->set_value(0.25f);
  // 100 x 0.25 gives a count of 25, and 1 / 25 is 0.04.
  EXPECT_FLOAT_EQ(game.divideRatio, 0.04f);
  // The text shows the slider's own position, not the value read back from the board.
  EXPECT_EQ(main->textControlSensitivity->text(), "Control Sensitivity:0.25");
  main->sldControlSensitivityHC->set_value(1.0f);
  // The right end of the slider is the upper bound of the multiplier.
  EXPECT_FLOAT_EQ(game.multiplier, 64.0f);
  EXPECT_EQ(main->textControlSensitivityHC->text(), "Control Sensitivity(HC):1");

  // Left, the page lets go of its controls; back again, it shows what the board holds.
  host->ChangeState(DebugViewStates::HideAll);
  // The slider itself still moves while the page is hidden, but nothing may listen: a ratio of
  // 0.01 here would mean a handler was left attached.
  main->sldControlSensitivity->set_value(1.0f);
  EXPECT_FLOAT_EQ(game.divideRatio, 0.04f);
  host->ChangeState(DebugViewStates::Main);
  EXPECT_FALSE(main->tgePlayingViewUI->isOn());
  // Reading back gives 24/99, not the 0.25 that was set: writing scales by 100, while reading maps
  // count 25 to (25 - 1) / 99.
  EXPECT_FLOAT_EQ(main->sldControlSensitivity->value(), 24.0f / 99.0f);
  // The render-scale slider stays hidden however often the page opens.
  EXPECT_FALSE(main->sldRenderScale->gameObject().activeSelf());
}

TEST_F(DebugMenu, TheLevelPickerOffersEveryLevelScene) {
  // Must be set before the page opens, because the buttons are built at that moment.
  game.scenes = 30;
  Unlock();
  Click(main->btnLevelSelect.get());
  // An assertion rather than an expectation, since the lines below index into the list.
  ASSERT_EQ(levels->btnLevelInstances.size(), 30u);
  std::vector<std::string> labels = Labels(levels->btnLevelInstances);
  EXPECT_EQ(labels.front(), "Level 1");
  EXPECT_EQ(labels.back(), "Level 30");
  EXPECT_FALSE(levels->btnLevelTemplate->gameObject().activeSelf());

  Click(levels->btnLevelInstances[4].get());
  // Labels count from 1 but indices from 0: the fifth button reads \"Level 5\" and jumps to 4.
  EXPECT_EQ(game.calls, (std::vector<std::string>{"save 4", "load 4"}));
  // The page stays open over the loading level, its buttons ready again.
  EXPECT_EQ(host->CurrentState(), DebugViewStates::LevelSelect);
  EXPECT_TRUE(levels->btnLevelInstances[4]->gameObject().activeSelf());

  // Built afresh at every opening.
  Click(levels->btnBack.get());
  // Lets the buttons of the first opening go before the new ones are counted.
  runner.Frame();
  game.scenes = 2;
  Click(main->btnLevelSelect.get());
  runner.Frame();
  EXPECT_EQ(levels->btnLevelInstances.size(), 2u);
  // The template and two buttons; any of the earlier thirty left behind would raise the count.
  EXPECT_EQ(levels->btnLevelTemplate->transform().parent()->childCount(), 3);
}

TEST_F(DebugMenu, TheVehiclePickerSwapsTheChosenVehicleIntoItsCar) {
  // Writes the smallest template the picker can load: one object with a name. The path has no
  // extension, as in the game's tables.
  auto write = [&](const std::string& path, const std::string& name) {
    auto file = resources.Path() / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // the menu reads it.
    std::ofstream(file) << R"({"objects": [{"id": 1, "name": ")" << name << R"("}]})";
  };
  write("Korvane/Vehicle/Bus_Custom_ReCreate", "Bus");
  write("Korvane/Vehicle/Jeep", "Jeep");
  // The second path deliberately has no file behind it.
  game.tablePaths = {"Korvane/Vehicle/Jeep", "Korvane/Vehicle/Gone"};
  game.presetCars = 3;
  game.carSlots = 3;
  Unlock();
  Click(main->btnCarSelect.get());
  ASSERT_EQ(cars->dpdCarInstances.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    engine::Dropdown* d = cars->dpdCarInstances[i].get();
    EXPECT_EQ(d->gameObject().GetComponentInChildren<engine::Text>()->text(), "Car " + std::to_string(i + 1));
    // Four fixed vehicles come first, then the two from the table, so Jeep is option 4 and the
    // missing one option 5.
    ASSERT_EQ(d->options().size(), 6u);
    EXPECT_EQ(d->options()[0], "PlayerCar5_Custom");
    EXPECT_EQ(d->options()[4], "Jeep");
  }
  // The dropdown's position is the car slot and the option is the vehicle: slot 1 receives option
  // 2. The recorded name is that of the object inside the template, hence \"Bus\" and not the
  // file's name.
  cars->dpdCarInstances[1]->set_value(2);
  cars->dpdCarInstances[2]->set_value(4);
  EXPECT_EQ(game.calls, (std::vector<std::string>{"replace 1 Bus", "replace 2 Jeep"}));

  // A listed vehicle without a template changes nothing.
  engine::testing::LogCapture log;
  cars->dpdCarInstances[0]->set_value(5);
  // The failed load must stop before the slot is asked to replace its car.
  EXPECT_EQ(game.calls.size(), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Korvane/Vehicle/Gone"));

  // Leaving with a list open takes the list along with its dropdown.
  cars->dpdCarInstances[2]->Show();
  // An open list hangs under the menu's canvas, no longer under its dropdown, so destroying the
  // dropdown wouldn't take it along by itself.
  engine::Ref<GameObject> openList = cars->dpdCarInstances[2]->listRoot;
  ASSERT_EQ(openList->transform().parent(), &host->transform()) << "lifted to the menu's canvas";
  Click(cars->btnBack.get());
  runner.Frame();
  EXPECT_FALSE(openList);
}

// The second start comes after 60 frames. At the next check 210 frames have passed since the first
// start, but only 150 since the second; as the reset comes within 190 frames of a start, a wait
// that wasn't restarted would already have cleared the counter.
TEST_F(DebugMenu, TheClickCounterResetsAfterThreeSecondsOfRealTime) {
  host->curClickCountNeedToUnLock = 3;
  host->StartBtnClickCounter();
  runner.Frames(60);
  EXPECT_EQ(host->curClickCountNeedToUnLock, 3);
  host->StartBtnClickCounter();  // starts the wait again
  runner.Frames(150);
  EXPECT_EQ(host->curClickCountNeedToUnLock, 3);
  runner.Frames(40);
  EXPECT_EQ(host->curClickCountNeedToUnLock, 0);
  host->curClickCountNeedToUnLock = 2;
  host->StopBtnClickCounter();
  // Stopping clears the counter at once, without a frame in between.
  EXPECT_EQ(host->curClickCountNeedToUnLock, 0);
}

}  // namespace
