/*
 * Keeps only a window of rows alive around a scroll position. Drags and the fling in LateUpdate
 * move scroll_ through SetScrollPosition, which clamps it and runs UpdateRows; that recycles rows
 * outside the window, asks the provider for new ones and places them. Recycled rows wait inactive
 * in a pool keyed by template id until NewListViewItem hands them out again. Indexes are computed
 * from the row height, so one row has to be measured before any layout. While updating_ is set,
 * calls from the provider back into UpdateRows or Measure return at once.
 */
#include "engine/listview/LoopListView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(LoopListView);

namespace {

// Far more than any screen shows: a tiny row height must not make thousands of rows.
constexpr int kMaxShownRows = 256;
// Indexes stay well inside int, so index arithmetic cannot overflow.
constexpr double kIndexLimit = static_cast<double>(INT_MAX / 4);

// Clamped while still a double, since casting a value outside int's range is undefined.
int ToIndex(double v) { return static_cast<int>(std::clamp(std::floor(v), -kIndexLimit, kIndexLimit)); }

}  // namespace

void LoopListView::Serialize(Fields& f) {
  f("viewport", viewport);
  f("content", content);
  f("itemPadding", itemPadding);
  f("inertia", inertia);
  f("decelerationRate", decelerationRate);
}

RectTransform* LoopListView::Viewport() const {
  RectTransform* v = viewport.get();
  return v ? v : GetComponent<RectTransform>();
}

// Made on first need and stored in content, so later calls find it. Corner anchors with a zero
// sizeDelta keep it the size of the viewport.
RectTransform* LoopListView::Content() {
  if (RectTransform* c = content.get()) return c;
  RectTransform* v = Viewport();
  if (!v) return nullptr;
  GameObject* made = CreateUIObject("Content", &v->transform());
  auto* rt = made->GetComponent<RectTransform>();
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({1, 1});
  rt->set_sizeDelta({0, 0});
  content = rt;
  return rt;
}

float LoopListView::ViewportHeight() const {
  RectTransform* v = Viewport();
  return v ? v->rect().height : 0.0f;
}

float LoopListView::ItemStep() const {
  if (rowHeight_ <= 0) return 0;
  float pad = std::isfinite(itemPadding) ? std::max(itemPadding, 0.0f) : 0.0f;
  return rowHeight_ + pad;
}

// A scale that is not finite and positive counts as 1, because OnDrag divides by this.
float LoopListView::PixelsPerUnit() const {
  RectTransform* v = Viewport();
  float s = v ? v->transform().lossyScale().y : 1.0f;
  return std::isfinite(s) && s > 0 ? s : 1.0f;
}

// A non-finite request keeps the current position. The wide limit applies to endless lists too, so
// that position divided by step stays within the index limit.
float LoopListView::Clamp(float position) const {
  if (!std::isfinite(position)) return scroll_;
  double limit = kIndexLimit * std::max(ItemStep(), 1.0f);
  position = static_cast<float>(std::clamp(static_cast<double>(position), -limit, limit));
  if (isEndless() || ItemStep() <= 0) return position;
  // The end is where the last row's step, padding included, meets the viewport's bottom: 10 rows
  // at step 50 in a viewport 300 high scroll from 0 to 200. A list shorter than the viewport stays
  // at 0.
  float end = std::max(0.0f, static_cast<float>(count_) * ItemStep() - ViewportHeight());
  return std::clamp(position, 0.0f, end);
}

void LoopListView::InitListView(int itemCount, RowProvider onGetItemByIndex) {
  // Walks a copy, because Recycle erases from shown_.
  for (auto& [index, shown] : std::map<int, Shown>(shown_)) Recycle(index);
  provider_ = std::move(onGetItemByIndex);
  count_ = itemCount < 0 ? kEndless : itemCount;
  velocity_ = 0;
  scroll_ = 0;
  UpdateRows();
}

void LoopListView::SetListItemCount(int itemCount) {
  count_ = itemCount < 0 ? kEndless : itemCount;
  scroll_ = Clamp(scroll_);
  UpdateRows();
}

GameObject* LoopListView::NewListViewItem(const GameObject& rowTemplate) {
  RectTransform* parent = Content();
  if (!parent) return nullptr;
  int key = rowTemplate.GetInstanceID();
  std::vector<Ref<GameObject>>& pool = pools_[key];
  // Pooled rows may have been destroyed meanwhile; those are dropped until a live one turns up.
  while (!pool.empty()) {
    Ref<GameObject> row = pool.back();
    pool.pop_back();
    if (GameObject* live = row.get()) {
      live->SetActive(true);
      return live;
    }
  }
  GameObject* row = Instantiate(rowTemplate, &parent->transform());
  if (!row) return nullptr;
  row->SetActive(true);
  // Records the row's template so that PoolOf can tell Recycle which pool takes it back.
  poolOf_[row->GetInstanceID()] = key;
  ++created_;
  return row;
}

int LoopListView::PoolOf(const GameObject& row) const {
  auto it = poolOf_.find(row.GetInstanceID());
  return it == poolOf_.end() ? -1 : it->second;
}

void LoopListView::Measure(int index) {
  if (!provider_ || updating_) return;
  updating_ = true;
  GameObject* row = provider_(*this, index);
  if (auto* rt = row ? row->GetComponent<RectTransform>() : nullptr) {
    rowHeight_ = std::max(rt->rect().height, 0.0f);
    // The measured row counts as shown, so the next UpdateRows reuses it if its index is in the
    // window and recycles it if not.
    shown_[index] = {Ref<GameObject>(row), PoolOf(*row)};
  }
  updating_ = false;
}

void LoopListView::MovePanelToItemIndex(int index, float offset) {
  velocity_ = 0;
  if (ItemStep() <= 0) {
    // Nothing measured yet: show the asked row first to learn the row height.
    scroll_ = 0;
    if (!isEndless()) {
      if (count_ == 0) return;
      index = std::clamp(index, 0, count_ - 1);
    }
    Measure(index);
    if (ItemStep() <= 0) return;
  }
  // With step 50, index 4 and offset 20 the position is 180, which puts row 4's top 20 units below
  // the viewport's top.
  SetScrollPosition(static_cast<float>(static_cast<double>(index) * ItemStep() - offset));
}

void LoopListView::SetScrollPosition(float position) {
  scroll_ = Clamp(position);
  UpdateRows();
}

GameObject* LoopListView::GetShownItemByIndex(int index) const {
  auto it = shown_.find(index);
  return it == shown_.end() ? nullptr : it->second.row.get();
}

void LoopListView::RefreshAllShownItem() {
  for (auto& [index, shown] : std::map<int, Shown>(shown_)) Recycle(index);
  UpdateRows();
}

void LoopListView::Recycle(int index) {
  auto it = shown_.find(index);
  if (it == shown_.end()) return;
  // Copied before the erase, which destroys the map's entry.
  Shown shown = it->second;
  shown_.erase(it);
  GameObject* row = shown.row.get();
  if (!row) return;
  if (shown.pool < 0) {
    Destroy(row);  // not made by this list: nowhere to keep it
    return;
  }
  row->SetActive(false);
  pools_[shown.pool].push_back(shown.row);
}

// Anchors and pivot sit on the top edge, so a row's y is minus its distance below the content's
// top: at step 50 and scroll 120, row 3 gets -30. The x values are left as the template set them.
void LoopListView::Place(GameObject& row, int index) const {
  auto* rt = row.GetComponent<RectTransform>();
  if (!rt) return;
  rt->set_anchorMin({rt->anchorMin().x, 1});
  rt->set_anchorMax({rt->anchorMax().x, 1});
  rt->set_pivot({rt->pivot().x, 1});
  rt->set_sizeDelta({rt->sizeDelta().x, rowHeight_});
  double top = static_cast<double>(index) * ItemStep() - scroll_;
  rt->set_anchoredPosition({rt->anchoredPosition().x, static_cast<float>(-top)});
}

void LoopListView::UpdateRows() {
  if (!provider_ || updating_) return;  // a provider that scrolls waits for the next update
  updating_ = true;
  // Drops entries whose row no longer exists, so the provider is asked for those indexes again.
  for (auto it = shown_.begin(); it != shown_.end();) it = it->second.row ? std::next(it) : shown_.erase(it);
  float step = ItemStep();
  if (step <= 0) {
    // The first row tells the row height.
    if (shown_.empty() && (isEndless() || count_ > 0)) {
      // Lifted for the call, because Measure does nothing while updating_ is set.
      updating_ = false;
      Measure(0);
      updating_ = true;
    }
    step = ItemStep();
    if (step <= 0) {
      updating_ = false;
      return;
    }
  }
  // At scroll 120, step 50 and height 300 the window is rows 2 to 8. The ceil minus 1 leaves out a
  // row that only touches the bottom edge: at scroll 100 the last is 7, not 8.
  int first = ToIndex(scroll_ / step);
  int last = ToIndex(std::ceil((static_cast<double>(scroll_) + ViewportHeight()) / step) - 1);
  if (!isEndless()) {
    first = std::max(first, 0);
    last = std::min(last, count_ - 1);
  }
  if (last - first + 1 > kMaxShownRows) {
    Log::Warning("LoopListView: rows of " + std::to_string(rowHeight_) + " units are too small; showing the first " +
                 std::to_string(kMaxShownRows));
    last = first + kMaxShownRows - 1;
  }
  // Leaving rows are recycled before new ones are requested, so this same pass can reuse them.
  for (auto& [index, shown] : std::map<int, Shown>(shown_))
    if (index < first || index > last) Recycle(index);
  for (int i = first; i <= last; ++i) {
    auto it = shown_.find(i);
    if (it == shown_.end()) {
      GameObject* row = provider_(*this, i);
      // A null row leaves a gap that is asked for again on the next update.
      if (!row) continue;
      it = shown_.emplace(i, Shown{Ref<GameObject>(row), PoolOf(*row)}).first;
    }
    if (GameObject* row = it->second.row.get()) Place(*row, i);
  }
  updating_ = false;
}

void LoopListView::LateUpdate() {
  if (dragging_ || velocity_ == 0) return;
  float dt = Time::unscaledDeltaTime();
  // Written as !(dt > 0) so that NaN stops the fling as well.
  if (!inertia || !(dt > 0)) {
    velocity_ = 0;
    return;
  }
  float rate = std::clamp(std::isfinite(decelerationRate) ? decelerationRate : 0.0f, 0.0f, 1.0f);
  // Raising the per-second share to dt makes the decay independent of frame rate: at 0.135, two
  // half-second frames each keep about 0.367, together 0.135.
  velocity_ *= std::pow(rate, dt);
  // Decay alone only approaches zero, so a fling slower than one unit per second is ended here.
  if (std::fabs(velocity_) < 1.0f) {
    velocity_ = 0;
    return;
  }
  float before = scroll_;
  SetScrollPosition(scroll_ + velocity_ * dt);
  if (scroll_ == before) velocity_ = 0;  // stopped at an end
}

void LoopListView::OnPointerDown(PointerEventData&) { velocity_ = 0; }

void LoopListView::OnBeginDrag(PointerEventData&) {
  dragging_ = true;
  velocity_ = 0;
}

// The pointer's delta is divided by the vertical scale: at scale 2, a 10 pixel move scrolls 5
// units.
void LoopListView::OnDrag(PointerEventData& eventData) {
  if (!isActiveAndEnabled()) return;
  // A finger moving up brings later rows into view.
  float units = eventData.delta.y / PixelsPerUnit();
  SetScrollPosition(scroll_ + units);
  float dt = Time::unscaledDeltaTime();
  // Averages old and new speed so one jerky event does not decide the fling: from rest, a steady
  // 400 reads 200, then 300.
  if (dt > 0) velocity_ = 0.5f * velocity_ + 0.5f * (units / dt);
}

// With inertia on, the velocity stays for LateUpdate to continue as a fling.
void LoopListView::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  if (!inertia) velocity_ = 0;
}

}  // namespace engine
