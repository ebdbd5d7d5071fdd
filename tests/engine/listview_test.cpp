#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/listview/LoopListView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

// A 500-unit window with rows of 100: five rows fit, six when one is cut at each edge.
struct List : UiFixture {
  LoopListView* list = nullptr;
  GameObject* rowTemplate = nullptr;
  std::map<int, int> asked;  // index -> times the provider was asked
  List() {
    auto* window = Make<Image>("window", {0, 0}, {600, 500});
    window->gameObject().AddComponent<RectMask2D>();
    list = window->gameObject().AddComponent<LoopListView>();
    rowTemplate = &Make<Text>("row", {0, 0}, {600, 100})->gameObject();
    rowTemplate->SetActive(false);
  }
  LoopListView::RowProvider Provider() {
    return [this](LoopListView& l, int index) {
      ++asked[index];
      GameObject* row = l.NewListViewItem(*rowTemplate);
      row->GetComponent<Text>()->set_text("#" + std::to_string(index));
      return row;
    };
  }
  // Offset of the row's top below the window's top, in units.
  float TopOffset(int index) const {
    GameObject* row = list->GetShownItemByIndex(index);
    Rect w = list->GetComponent<RectTransform>()->worldRect();
    return row ? w.yMax() - row->GetComponent<RectTransform>()->worldRect().yMax() : -1e9f;
  }
};

}  // namespace

TEST(LoopListViewTest, RowsAreRecycledWhileScrollingThroughMoreRowsThanFit) {
  List ui;
  ui.list->InitListView(LoopListView::kEndless, ui.Provider());
  EXPECT_EQ(ui.list->ShownItemCount(), 5);
  EXPECT_FLOAT_EQ(ui.list->ItemStep(), 100);
  std::set<GameObject*> made;
  for (int step = 0; step <= 800; ++step) {  // 200 rows down, a quarter row at a time
    ui.list->SetScrollPosition(step * 25.0f);
    for (int i = step / 4; i < step / 4 + 5; ++i) made.insert(ui.list->GetShownItemByIndex(i));
    ASSERT_LE(ui.list->ShownItemCount(), 6);
  }
  EXPECT_LE(ui.list->CreatedItemCount(), 7) << "rows are reused, not made anew";
  EXPECT_LE(made.size(), 7u);
  EXPECT_EQ(ui.asked[150], 1) << "each index is asked for once on the way down";
  EXPECT_EQ(ui.list->GetShownItemByIndex(200)->GetComponent<Text>()->text(), "#200");
  // Only the rows in view stay active.
  int active = 0;
  for (Transform* t : ui.list->content.get()->transform().children()) active += t->gameObject().activeSelf();
  EXPECT_EQ(active, ui.list->ShownItemCount());
}

TEST(LoopListViewTest, MovingToARowPlacesItsTopAtTheOffsetAndAnEndlessListTakesAnyIndex) {
  List ui;
  ui.list->InitListView(LoopListView::kEndless, ui.Provider());
  ui.list->MovePanelToItemIndex(15000, 350.5f);
  EXPECT_NEAR(ui.TopOffset(15000), 350.5f, 1e-2f);
  EXPECT_NEAR(ui.TopOffset(14999), 250.5f, 1e-2f);
  EXPECT_NE(ui.list->GetShownItemByIndex(14996), nullptr);  // cut at the top edge
  EXPECT_EQ(ui.list->GetShownItemByIndex(14995), nullptr);
  ui.list->MovePanelToItemIndex(1, 300);
  EXPECT_NE(ui.list->GetShownItemByIndex(-1), nullptr) << "endless lists have rows above 0";
  ui.list->MovePanelToItemIndex(INT32_MAX, 0);  // far out, yet no overflow
  EXPECT_GT(ui.list->ShownItemCount(), 0);
}

TEST(LoopListViewTest, AFiniteListStopsAtItsEndsAndADragScrollsIt) {
  List ui;
  ui.list->InitListView(8, ui.Provider());
  ui.list->MovePanelToItemIndex(7, 0);
  EXPECT_FLOAT_EQ(ui.list->scrollPosition(), 300);  // the last row sits at the bottom
  EXPECT_NE(ui.list->GetShownItemByIndex(7), nullptr);
  EXPECT_EQ(ui.list->GetShownItemByIndex(8), nullptr);
  ui.list->MovePanelToItemIndex(0, 100);
  EXPECT_FLOAT_EQ(ui.list->scrollPosition(), 0);
  EXPECT_EQ(ui.asked.count(-1), 0u);

  ui.list->inertia = false;
  Vector2 c = ui.list->GetComponent<RectTransform>()->worldRect().center();
  int finger = ui.input.Press(c);
  ui.input.DragTo(finger, c + Vector2{0, 200}, 4);  // the finger moves up: later rows come in
  ui.input.Release(finger);
  // The drag threshold's first pixels are not scrolled.
  EXPECT_GT(ui.list->scrollPosition(), 140);
  EXPECT_LE(ui.list->scrollPosition(), 200);
}
