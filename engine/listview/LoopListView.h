#pragma once
// A vertical scrolling list that asks for its rows by index and recycles the rows that leave
// its viewport, so a list of any length, or an endless one, keeps only the visible rows alive.
//
// Rows are laid out top to bottom, one row height (the first row's) plus padding apart; row
// i's top lies i steps below the list's origin. The provider makes a row with
// NewListViewItem(template) and fills it; a row that scrolls out goes back to its template's
// pool and is handed out again for another index.

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class GameObject;
class RectTransform;

class LoopListView : public Component,
                     public IPointerDownHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  using RowProvider = std::function<GameObject*(LoopListView& list, int index)>;
  static constexpr int kEndless = -1;

  // The visible window; rows live in `content`, made as a child of it when unset. Put a
  // RectMask2D on the viewport so rows are cut at its edges.
  Ref<RectTransform> viewport;
  Ref<RectTransform> content;
  float itemPadding = 0;
  // A fling keeps this share of its speed per second; off: the list stops when let go.
  bool inertia = true;
  float decelerationRate = 0.135f;

  // `itemCount` rows (indexes 0..count-1), or kEndless for any integer index. Shows the list
  // from its top.
  void InitListView(int itemCount, RowProvider onGetItemByIndex);
  void SetListItemCount(int itemCount);
  int itemCount() const { return count_; }
  bool isEndless() const { return count_ < 0; }

  // A row copied from `rowTemplate` (a recycled one when its pool holds one), active and
  // parented to the content; the provider fills and answers it.
  GameObject* NewListViewItem(const GameObject& rowTemplate);

  // Scrolls so that the top of row `index` lies `offset` units below the viewport's top
  // (a fractional offset scrolls smoothly). A finite list stops at its ends.
  void MovePanelToItemIndex(int index, float offset);
  // The list position: how far the viewport's top lies below row 0's top.
  float scrollPosition() const { return scroll_; }
  void SetScrollPosition(float position);

  float ViewportHeight() const;
  // Row height plus padding; 0 until a row was made.
  float ItemStep() const;
  // Asks the provider again for every row shown.
  void RefreshAllShownItem();
  // The row showing `index`, or null.
  GameObject* GetShownItemByIndex(int index) const;
  int ShownItemCount() const { return static_cast<int>(shown_.size()); }
  // Rows made from templates so far (recycled ones are not made again).
  int CreatedItemCount() const { return created_; }

  void Serialize(Fields& f) override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 private:
  struct Shown {
    Ref<GameObject> row;
    int pool = 0;  // the template's instance id
  };
  RectTransform* Viewport() const;
  RectTransform* Content();
  float Clamp(float position) const;
  // Screen pixels per list unit, vertically.
  float PixelsPerUnit() const;
  void UpdateRows();
  // Asks for row `index` alone, to learn the row height from it.
  void Measure(int index);
  int PoolOf(const GameObject& row) const;
  void Recycle(int index);
  void Place(GameObject& row, int index) const;

  RowProvider provider_;
  int count_ = kEndless;
  float scroll_ = 0;
  float rowHeight_ = 0;
  float velocity_ = 0;  // list units per second
  bool dragging_ = false;
  bool updating_ = false;
  std::map<int, Shown> shown_;
  std::map<int, std::vector<Ref<GameObject>>> pools_;
  std::map<int, int> poolOf_;  // row instance id -> template instance id
  int created_ = 0;
};

}  // namespace engine
