/*
 * Checks how touches become pointer events: which object takes them, in what order the handlers
 * run, and what happens when objects or listeners change in the middle. Scripted input feeds a
 * finger's moves through the runner, the event system finds the topmost target, and buttons or
 * recorders note what reached them. The notes go into plain vectors, which tests clear between
 * gestures so that each comparison covers one step. Expected sequences are exact, because code in
 * the engine's handlers may depend on their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// Writes every pointer event it gets into a shared log.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
 public:
  // Shared by several recorders so that the order between objects shows up too. Set it before the
  // first event, since Add writes straight through it.
  std::vector<std::string>* log = nullptr;
  void Add(const char* what) { log->push_back(name() + ":" + what); }
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
};

// Kept apart from Recorder because implementing the drag interfaces is what makes an object take
// drags. A plain Recorder on a child leaves the drag to the DragRecorder on its parent.
class DragRecorder : public Recorder, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  void OnBeginDrag(PointerEventData&) override { Add("begin"); }
  void OnDrag(PointerEventData&) override { Add("drag"); }
  void OnEndDrag(PointerEventData&) override { Add("end"); }
};

struct Stack : UiFixture {
  // Two overlapping images: `top` is the later sibling, so it is drawn and hit first.
  Image* bottom = Make<Image>("bottom", {0, 0}, {400, 400});
  Image* top = Make<Image>("top", {0, 0}, {200, 200});
  // The middle of the fixture's 1080x1920 screen, which lies inside both images.
  Vector2 center{540, 960};
  std::vector<std::string> clicks;

  // The listener keeps a pointer to this Stack and to the image, so both must stay in place while
  // the button can be clicked.
  Button* ButtonOn(Image* image) {
    auto* b = image->gameObject().AddComponent<Button>();
    b->onClick.AddListener([this, image] { clicks.push_back(image->name()); });
    return b;
  }
};

}  // namespace

TEST(UiEventsTest, TopmostTargetTakesTheClickAndBlocksWhatIsBelow) {
  Stack ui;
  ui.ButtonOn(ui.bottom);
  Button* topButton = ui.ButtonOn(ui.top);
  auto* group = ui.top->gameObject().AddComponent<CanvasGroup>();

  // The steps run in order on the same objects, and each builds on the state the last one left. A
  // step therefore first undoes earlier settings that would hide its own effect: "raycast target
  // off" turns the group's two flags back on. Alpha stays 0 from the second step on. An empty
  // expectation means the top image swallowed the tap, not that it missed.
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* expected;  // who is clicked at the centre, "" for nobody
  } steps[] = {
      {"top drawn last", [] {}, "top"},
      {"alpha 0 still takes input", [&] { group->set_alpha(0); }, "top"},
      {"non-interactable group still blocks", [&] { group->interactable = false; }, ""},
      {"group lets rays through", [&] { group->blocksRaycasts = false; }, "bottom"},
      {"raycast target off", [&] { group->interactable = group->blocksRaycasts = true; ui.top->raycastTarget = false; }, "bottom"},
      {"inactive top", [&] { ui.top->raycastTarget = true; ui.top->gameObject().SetActive(false); }, "bottom"},
      {"disabled button", [&] { ui.top->gameObject().SetActive(true); topButton->set_enabled(false); }, ""},
      {"not interactable", [&] { topButton->set_enabled(true); topButton->set_interactable(false); }, ""},
      {"bottom moved to the end", [&] { topButton->set_interactable(true); ui.bottom->transform().SetAsLastSibling(); }, "bottom"},
  };
  for (auto& step : steps) {
    step.change();
    ui.clicks.clear();
    ui.input.Tap(ui.center);
    std::string got = ui.clicks.empty() ? "" : ui.clicks.front();
    EXPECT_EQ(got, step.expected) << step.what;
    // A tap must not click both the top image and the one it covers.
    EXPECT_LE(ui.clicks.size(), 1u) << step.what;
  }
  // Outside both images nothing is hit.
  ui.clicks.clear();
  ui.input.Tap({10, 10});
  EXPECT_TRUE(ui.clicks.empty());
}

// Sorting order decides between canvases before anything inside them does. At -1 the full-screen
// cover falls behind both images, and RaycastAll lists it last, since its hits run from front to
// back and include covered objects.
TEST(UiEventsTest, HigherSortingOrderCanvasIsHitFirst) {
  Stack ui;
  ui.ButtonOn(ui.top);
  GameObject* popupRoot = CreateUIObject("Popup");
  auto* popup = popupRoot->AddComponent<Canvas>();
  auto* cover = ui.Make<Image>("cover", {0, 0}, {1080, 1920}, &popupRoot->transform());
  ui.ButtonOn(cover);

  ui.input.Tap(ui.center);
  EXPECT_EQ(ui.clicks, (std::vector<std::string>{"cover"})) << "same order: the later canvas";
  popup->set_sortingOrder(-1);
  ui.input.Tap(ui.center);
  EXPECT_EQ(ui.clicks.back(), "top");
  auto hits = EventSystem::current().RaycastAll(ui.center);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject->name(), "top");
  EXPECT_EQ(hits[1].gameObject->name(), "bottom");
  EXPECT_EQ(hits[2].gameObject->name(), "cover");
}

TEST(UiEventsTest, ListenersMayRemoveThemselvesAndOthersOrHideTheButtonDuringTheClick) {
  Stack ui;
  auto* button = ui.top->gameObject().AddComponent<Button>();
  std::vector<int> calls;
  // Declared ahead of the listeners because the first one captures them by reference and reads
  // their values only when the click comes.
  ListenerHandle first, second, third, late;
  // During the first click this listener removes itself and the third, and adds a fourth. Removal
  // works at once, so 3 is never recorded; the addition waits for the next click, which then runs
  // 2 and 4.
  first = button->onClick.AddListener([&] {
    calls.push_back(1);
    button->onClick.RemoveListener(first);
    button->onClick.RemoveListener(third);
    late = button->onClick.AddListener([&] { calls.push_back(4); });
  });
  second = button->onClick.AddListener([&] { calls.push_back(2); });
  third = button->onClick.AddListener([&] { calls.push_back(3); });

  ui.input.Tap(ui.center);
  EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "the removed one is skipped, the added one waits";
  ui.input.Tap(ui.center);
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2, 4}));
  EXPECT_FALSE(button->onClick.RemoveListener(first)) << "already gone";
  EXPECT_EQ(button->onClick.listenerCount(), 2);

  // A click that changes screen hides the button; a second finger's click in the same
  // frame is then dropped.
  button->onClick.RemoveAllListeners();
  int clicks = 0;
  button->onClick.AddListener([&] {
    ++clicks;
    button->gameObject().SetActive(false);
  });
  auto& state = ui.runner.runtime().Service<InputState>();
  state.PushTouchDown(3, ui.center);
  state.PushTouchDown(4, ui.center);
  ui.runner.Frame();
  // Both releases are queued before a single frame, so the second click is due when the first has
  // already hidden the button.
  state.PushTouchUp(3, ui.center);
  state.PushTouchUp(4, ui.center);
  ui.runner.Frame();
  EXPECT_EQ(clicks, 1);
}

TEST(UiEventsTest, PressDragReleaseSequence) {
  Stack ui;
  std::vector<std::string> log;
  // A drag area with a button on it: dragging away from the button releases it unclicked.
  auto* area = ui.bottom->gameObject().AddComponent<DragRecorder>();
  area->log = &log;
  auto* knob = ui.Make<Image>("knob", {0, 0}, {100, 100}, &ui.bottom->transform());
  // The top image covers the centre and would take the press instead of the knob.
  ui.top->gameObject().SetActive(false);
  auto* button = knob->gameObject().AddComponent<Recorder>();
  button->log = &log;

  int finger = ui.input.Press(ui.center);
  // Enter goes to the hit object and then to its parent, but the press goes only to the innermost
  // object that handles it.
  EXPECT_EQ(log, (std::vector<std::string>{"knob:enter", "bottom:enter", "knob:down"}));
  log.clear();
  ui.input.DragTo(finger, ui.center + Vector2{5, 0});
  EXPECT_TRUE(log.empty()) << "below the drag threshold";
  ui.input.DragTo(finger, ui.center + Vector2{150, 0}, 2);
  // The knob spans x 490 to 590 and the bottom image 340 to 740, so at 690 the finger has left the
  // first and is still over the second. The knob gets its up as soon as the drag begins, and no
  // click.
  EXPECT_EQ(log, (std::vector<std::string>{"knob:exit", "bottom:begin", "knob:up", "bottom:drag", "bottom:drag"}));
  log.clear();
  ui.input.Release(finger);
  EXPECT_EQ(log, (std::vector<std::string>{"bottom:end", "bottom:exit"}));

  // Pressing one object and releasing over another clicks neither.
  log.clear();
  // With the drag area disabled nothing takes the drag, so the knob keeps the press and its up
  // comes only at the release.
  area->set_enabled(false);
  finger = ui.input.Press(ui.center);
  ui.input.DragTo(finger, {10, 10});
  ui.input.Release(finger);
  EXPECT_EQ(std::count(log.begin(), log.end(), "knob:click"), 0);
  EXPECT_EQ(log.back(), "knob:up");

  // A cancelled touch gives up but no click.
  log.clear();
  finger = ui.input.Press(ui.center);
  ui.input.Cancel(finger);
  EXPECT_EQ(log, (std::vector<std::string>{"knob:enter", "knob:down", "knob:up", "knob:exit"}));
  log.clear();
  ui.input.Tap(ui.center);
  // A completed tap differs from a cancelled one only by the click between up and exit.
  EXPECT_EQ(log, (std::vector<std::string>{"knob:enter", "knob:down", "knob:up", "knob:click", "knob:exit"}));
}

// The event system must drop its hold on a pressed object that goes away, or the release would
// reach a destroyed component. The log is cleared after the frame so that only the release is
// judged.
TEST(UiEventsTest, ObjectDestroyedWhilePressedIsForgotten) {
  Stack ui;
  std::vector<std::string> log;
  auto* rec = ui.top->gameObject().AddComponent<Recorder>();
  rec->log = &log;
  int finger = ui.input.Press(ui.center);
  Destroy(&ui.top->gameObject());
  ui.runner.Frame();
  log.clear();
  ui.input.Release(finger);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject());
}
