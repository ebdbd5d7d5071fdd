// Widgets the debug menu brought: the dropdown and its lifted list, the grid layout, the
// frame-rate counter, the toggle's check mark and the input field's shown text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/FrameRateCounter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// A panel with a closed dropdown and a later sibling placed where the list will open. The sibling
// covers 100 to 300 above the centre and the third row has its middle at 125, so a tap on that row
// reaches it only if the open list really lies on top.
struct DropdownUi : UiFixture {
  Dropdown* dropdown = nullptr;
  Image* below = nullptr;  // a later sibling the open list must lie over
  GameObject* list = nullptr;

  DropdownUi() {
    GameObject* panel = CreateUIObject("Panel", &root());
    dropdown = Make<Dropdown>("Dropdown", {0, 400}, {600, 100}, &panel->transform());
    dropdown->gameObject().AddComponent<Image>();
    dropdown->captionText = Make<Text>("Caption", {0, 0}, {600, 100}, &dropdown->transform());
    // The caption covers the whole dropdown; with its raycasts off, the tap lands on the
    // dropdown's own image. The label in the item template is set the same way.
    dropdown->captionText->raycastTarget = false;
    list = CreateUIObject("List", &dropdown->transform());
    Place(list, {0, -100}, {600, 10});
    // Closed is the starting state: the list is hidden and sits under the dropdown, where closing
    // has to put it back.
    list->SetActive(false);
    auto* item = Make<Button>("Item", {0, -35}, {600, 70}, &list->transform());
    item->gameObject().AddComponent<Image>();
    Make<Text>("Label", {0, 0}, {600, 70}, &item->transform())->raycastTarget = false;
    dropdown->listRoot = list;
    dropdown->itemTemplate = item;
    below = Make<Image>("Below", {0, 200}, {600, 200}, &panel->transform());
    // Adding options also refreshes the caption, so captionText has to be wired before this call
    // for "Red" to show.
    dropdown->AddOptions({"Red", "Green", "Blue"});
    runner.Frame();
  }
};

TEST(UiDropdownTest, ChoosingFromTheOpenListSetsTheValueAndClosesIt) {
  DropdownUi ui;
  std::vector<int> chosen;
  ui.dropdown->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
  EXPECT_EQ(ui.dropdown->captionText->text(), "Red");

  ui.input.Tap({540, 960 + 400});
  ASSERT_TRUE(ui.dropdown->IsExpanded());
  EXPECT_TRUE(ui.list->activeInHierarchy());
  // Lifted to the end of the canvas, over the image below the dropdown.
  EXPECT_EQ(ui.list->transform().parent(), &ui.root());
  // The last sibling is drawn last and hit first, which puts the rows above "Below".
  EXPECT_EQ(ui.list->transform().GetSiblingIndex(), ui.root().childCount() - 1);

  // The third option: the list starts 100 below the dropdown, its first row 35 lower, rows 70 apart.
  ui.input.Tap({540, 960 + 400 - 100 - 35 - 2 * 70});
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_EQ(ui.dropdown->captionText->text(), "Blue");
  EXPECT_FALSE(ui.dropdown->IsExpanded());
  EXPECT_FALSE(ui.list->activeSelf());
  EXPECT_EQ(ui.list->transform().parent(), &ui.dropdown->transform());
  // The rows made for the options are counted after a frame, so that their removal has taken
  // effect.
  ui.runner.Frame();
  EXPECT_EQ(ui.list->transform().childCount(), 1) << "only the hidden item template stays";
}

TEST(UiDropdownTest, ValuesStayInsideTheOptions) {
  DropdownUi ui;
  std::vector<int> chosen;
  ui.dropdown->onValueChanged.AddListener([&](int v) { chosen.push_back(v); });
  // With three options, 9 is brought down to the last index, 2, and listeners hear 2 rather than
  // 9.
  ui.dropdown->set_value(9);
  EXPECT_EQ(ui.dropdown->value(), 2);
  // Setting the value it already has reports nothing, and the next call clamps -1 to 0 silently,
  // so a single 2 is all that gets recorded.
  ui.dropdown->set_value(2);
  ui.dropdown->SetValueWithoutNotify(-1);
  EXPECT_EQ(ui.dropdown->value(), 0);
  EXPECT_EQ(chosen, std::vector<int>{2});
  ui.dropdown->ClearOptions();
  EXPECT_EQ(ui.dropdown->captionText->text(), "");
  ui.dropdown->AddOptions({"One"});
  EXPECT_EQ(ui.dropdown->captionText->text(), "One");
  // Closed by its page going away, the list goes back under the dropdown.
  ui.dropdown->Show();
  // Deactivating the object closes the list within the call; no frame runs before the checks.
  ui.dropdown->gameObject().SetActive(false);
  EXPECT_FALSE(ui.dropdown->IsExpanded());
  EXPECT_EQ(ui.list->transform().parent(), &ui.dropdown->transform());
}

TEST(UiDropdownTest, GridLaysOutActiveChildrenInRows) {
  UiFixture ui;
  GameObject* grid = CreateUIObject("Grid", &ui.root());
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->cellSize = {100, 50};
  layout->spacing = {10, 20};
  layout->padding = {5, 7};
  layout->constraintCount = 2;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 4; ++i) cells.push_back(CreateUIObject("Cell", &grid->transform())->GetComponent<RectTransform>());
  // An inactive child takes up no slot, so the third cell moves into the second column.
  cells[1]->gameObject().SetActive(false);
  layout->SetLayout();
  // Positions run right and down from the top left corner, so y is negative. The second column
  // starts at 5 + 100 + 10 = 115 and the second row at -(7 + 50 + 20) = -77.
  EXPECT_EQ(cells[0]->anchoredPosition(), (Vector2{5, -7}));
  EXPECT_EQ(cells[2]->anchoredPosition(), (Vector2{115, -7}));
  EXPECT_EQ(cells[3]->anchoredPosition(), (Vector2{5, -77}));
  EXPECT_EQ(cells[3]->sizeDelta(), (Vector2{100, 50}));
}

TEST(UiDropdownTest, FrameRateCounterCountsFramesOfRealTime) {
  UiFixture ui;
  auto* label = ui.Make<Text>("FPS", {0, 0}, {200, 50});
  label->gameObject().AddComponent<FrameRateCounter>();
  // The frames are 1/30 s apart and 31 of them last just over one second. The label must show the
  // rate, 30, not the number of frames run.
  ui.runner.Frames(31, 1.0 / 30.0);
  EXPECT_EQ(label->text(), "FPS: 30");
}

TEST(UiDropdownTest, ToggleShowsItsCheckMarkAndInputFieldItsText) {
  UiFixture ui;
  auto* toggle = ui.Make<Toggle>("Toggle", {0, 0}, {100, 100});
  auto* check = ui.Make<Image>("Check", {0, 0}, {80, 80}, &toggle->transform());
  toggle->graphic = check;
  // The silent setter skips the listeners but must still update the mark. It also makes the
  // following set_isOn(true) a real change.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(check->enabled());
  toggle->set_isOn(true);
  EXPECT_TRUE(check->enabled());

  auto* field = ui.Make<InputField>("Field", {0, 300}, {400, 100});
  field->gameObject().AddComponent<Image>();
  field->textComponent = ui.Make<Text>("Shown", {0, 0}, {400, 100}, &field->transform());
  // The tap gives the field focus, which is what sends the typed text to it; the frame after
  // typing brings that text into the Text component.
  ui.input.Tap({540, 960 + 300});
  ui.input.Type("ab");
  ui.runner.Frame();
  EXPECT_EQ(field->textComponent->text(), "ab");
}

}  // namespace
