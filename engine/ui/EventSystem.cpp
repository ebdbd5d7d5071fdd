/*
 * Carries each finger through hit test, press, move and drag, and sends the outcome to handler
 * interfaces found by climbing from the hit object through its ancestors. Process keeps one
 * PointerEventData per finger in pointers_, from its Began touch until it ends or is cancelled.
 * ProcessPress runs first, then ProcessMove and ProcessDrag unless the finger was lifted; all
 * three work on that shared record. Objects are remembered there as Refs because a handler may
 * destroy them between steps.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// Calls `fn` on every active, enabled H component of the object; true if there was one.
// Each component is checked again right before its call, since an earlier handler may have
// hidden or destroyed it.
template <class H, class... A>
bool Execute(GameObject* object, void (H::*fn)(A...), A... args) {
  // Null is accepted so that callers can pass a Ref's object without testing it.
  if (!object || object->isDestroying()) return false;
  // The handlers are gathered before the first call, as a handler that adds or removes components
  // would disturb a loop over the component list itself.
  std::vector<std::pair<Ref<Component>, H*>> targets;
  for (const auto& c : object->components())
    if (auto* h = dynamic_cast<H*>(c.get())) targets.emplace_back(Ref<Component>(c.get()), h);
  bool any = false;
  for (auto& [ref, handler] : targets) {
    Component* c = ref.get();
    if (!c || c->gameObject().isDestroying() || !c->isActiveAndEnabled()) continue;
    any = true;
    (handler->*fn)(args...);
  }
  return any;
}

// A disabled handler does not count, so the climb in GetEventHandler goes on past it to an
// ancestor.
template <class H>
bool HasHandler(GameObject& object) {
  if (object.isDestroying()) return false;
  for (const auto& c : object.components())
    if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// The object or its nearest ancestor that handles H.
template <class H>
GameObject* GetEventHandler(GameObject* object) {
  for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    if (HasHandler<H>(t->gameObject())) return &t->gameObject();
  return nullptr;
}

// Returns the object that handled the event, which may be an ancestor of the one hit, or null.
// PointerEventData& is spelled out for Execute because deduction from the argument would give a
// plain value type and clash with the handler's signature.
template <class H>
GameObject* ExecuteHierarchy(GameObject* object, void (H::*fn)(PointerEventData&),
                             PointerEventData& data) {
  GameObject* handler = GetEventHandler<H>(object);
  if (handler) Execute<H, PointerEventData&>(handler, fn, data);
  return handler;
}

// An object counts as its own ancestor: if b lies below a, the result is a. Objects in separate
// trees give null.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* ta = &a->transform(); ta; ta = ta->parent())
    for (Transform* tb = &b->transform(); tb; tb = tb->parent())
      if (ta == tb) return &ta->gameObject();
  return nullptr;
}

// Graphics of a canvas in draw order: parents before children, siblings in order.
void CollectGraphics(Transform& t, std::vector<Graphic*>& out) {
  GameObject& object = t.gameObject();
  // Returning here leaves out the whole subtree, as does the disabled nested canvas below.
  if (!object.activeInHierarchy() || object.isDestroying()) return;
  if (auto* nested = object.GetComponent<Canvas>(); nested && !nested->enabled()) return;
  for (Graphic* g : object.GetComponents<Graphic>()) out.push_back(g);
  for (Transform* child : t.children()) CollectGraphics(*child, out);
}

}  // namespace

EventSystem& EventSystem::current() { return Runtime::Current().Service<EventSystem>(); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
  std::vector<RaycastResult> results;
  for (Canvas* canvas : Canvas::ActiveRootCanvases()) {
    std::vector<Graphic*> graphics;
    CollectGraphics(canvas->transform(), graphics);
    // Read backwards, since what is drawn last lies on top: of graphics 0, 1 and 2 the hits come
    // out as 2, 1, 0.
    for (size_t i = graphics.size(); i-- > 0;) {
      Graphic* g = graphics[i];
      if (!g->Raycast(screenPoint)) continue;
      results.push_back({Ref<GameObject>(&g->gameObject()), Ref<Graphic>(g), screenPoint,
                         canvas->sortingOrder(), static_cast<int>(i)});
    }
  }
  return results;
}

bool EventSystem::IsScreenPointOverGui(Vector2 screenPoint) {
  return !current().RaycastAll(screenPoint).empty();
}

// Relies on pointerEnter, which exists only while a finger is down, because its record is erased
// on release. Any negative id asks about every finger.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  for (const auto& [id, data] : pointers_)
    if ((pointerId < 0 || id == pointerId) && data.pointerEnter) return true;
  return false;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (selected_.get() == object) return;
  GameObject* old = selected_.get();
  // Stored before the handlers run, so OnDeselect already sees the new selection.
  selected_ = Ref<GameObject>(object);
  if (old) Execute<IDeselectHandler>(old, &IDeselectHandler::OnDeselect);
  // OnDeselect may itself have selected something else; then this object is no longer the
  // selection and must not be told that it is.
  if (object && selected_.get() == object) Execute<ISelectHandler>(object, &ISelectHandler::OnSelect);
}

void EventSystem::DeselectIfSelectionChanged(GameObject* currentOverGo) {
  // A press on any part of the selected object keeps it, because the climb from that part ends at
  // the same handler. A press elsewhere, or on nothing, clears the selection.
  if (GetEventHandler<ISelectHandler>(currentOverGo) != selected_.get()) SetSelectedGameObject(nullptr);
}

void EventSystem::Process() {
  long long frame = Time::frameCount();
  if (frame == processedFrame_) return;
  // Set before any handler runs, so a second call in the same frame, even from inside a handler,
  // delivers nothing twice.
  processedFrame_ = frame;
  // Touches are copied: a handler may feed new input, which waits for the next frame.
  std::vector<Touch> touches = Runtime::Current().Service<InputState>().touches();
  if (!sendEvents) {
    // With the records gone, a finger still down when events are switched on again is ignored
    // until its next press.
    pointers_.clear();
    return;
  }
  // Resizes and scaler changes lay canvases out themselves; a press checks once more before hitting.
  if (std::any_of(touches.begin(), touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; }))
    Canvas::ForceUpdateCanvases();
  for (const Touch& touch : touches) {
    bool pressed = touch.phase == TouchPhase::Began;
    bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    // A new press starts from a fresh record, even if the end of the finger's last touch was
    // missed.
    if (pressed) pointers_.erase(touch.fingerId);
    auto it = pointers_.find(touch.fingerId);
    if (it == pointers_.end()) {
      if (!pressed) continue;  // a finger that went down before the UI was listening
      it = pointers_.emplace(touch.fingerId, PointerEventData{}).first;
      it->second.pointerId = touch.fingerId;
      it->second.position = touch.position;
    }
    PointerEventData& data = it->second;
    // Movement since this finger's last processed touch: from (100, 50) to (104, 47) it is (4,
    // -3).
    data.delta = pressed ? Vector2{} : touch.position - data.position;
    data.position = touch.position;
    auto hits = RaycastAll(touch.position);
    data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();

    ProcessPress(data, pressed, released, touch.phase == TouchPhase::Canceled);
    if (released) {
      // ProcessPress has already sent the exits, so no move or drag follows a release.
      pointers_.erase(touch.fingerId);
    } else {
      ProcessMove(data);
      ProcessDrag(data);
    }
  }
}

void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool canceled) {
  GameObject* over = data.pointerCurrentRaycast.gameObject.get();
  if (pressed) {
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Done before OnPointerDown, so an object that selects itself in that handler stays selected.
    DeselectIfSelectionChanged(over);
    if (data.pointerEnter.get() != over) HandlePointerExitAndEnter(data, over);

    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(over, &IPointerDownHandler::OnPointerDown, data);
    // An object that handles only clicks still has to be remembered as pressed, or the release
    // would have nothing to compare with.
    if (!press) press = GetEventHandler<IPointerClickHandler>(over);
    float now = Time::unscaledTime();
    if (press && press == data.lastPress.get() && now - data.clickTime < 0.3f)
      ++data.clickCount;
    else
      data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = Ref<GameObject>(press);
    data.rawPointerPress = Ref<GameObject>(over);
    // Searched for separately from the press, so a button inside a draggable area gives two
    // different targets.
    data.pointerDrag = Ref<GameObject>(GetEventHandler<IDragHandler>(over));
  }
  if (released) {
    // Goes to the pressed object even if the finger has since left it. The click below also needs
    // the same click handler under the finger: pressing a button's label and releasing on its icon
    // counts, since both climb to the button.
    Execute<IPointerUpHandler, PointerEventData&>(data.pointerPress.get(), &IPointerUpHandler::OnPointerUp, data);
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    GameObject* press = data.pointerPress.get();
    // A cancelled touch (the system took it) is no click.
    if (!canceled && press && press == clickHandler && data.eligibleForClick)
      Execute<IPointerClickHandler, PointerEventData&>(press, &IPointerClickHandler::OnPointerClick, data);
    if (data.dragging)
      Execute<IEndDragHandler, PointerEventData&>(data.pointerDrag.get(), &IEndDragHandler::OnEndDrag, data);
    data.lastPress = Ref<GameObject>(press);
    data.eligibleForClick = false;
    data.pointerPress.reset();
    data.rawPointerPress.reset();
    data.dragging = false;
    data.pointerDrag.reset();
    HandlePointerExitAndEnter(data, nullptr);
  }
}

void EventSystem::ProcessMove(PointerEventData& data) {
  HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.get();
  // No movement, no drag event; the press frame stops here too, its delta being zero.
  if (!drag || data.delta.SqrMagnitude() <= 0) return;
  if (!data.dragging) {
    float threshold = static_cast<float>(pixelDragThreshold);
    // Compared as squares: with a threshold of 10, a travel of (6, 7) gives 85 and waits, while
    // (6, 8) gives 100 and begins the drag.
    if (data.useDragThreshold &&
        (data.pressPosition - data.position).SqrMagnitude() < threshold * threshold)
      return;
    Execute<IBeginDragHandler, PointerEventData&>(drag, &IBeginDragHandler::OnBeginDrag, data);
    data.dragging = true;
  }
  // A drag away from a pressed button releases it without a click.
  if (data.pointerPress.get() != drag) {
    // On later frames of the drag pointerPress is empty and this call does nothing. If the pressed
    // object is itself the drag target, the block is skipped and it can still be clicked.
    Execute<IPointerUpHandler, PointerEventData&>(data.pointerPress.get(), &IPointerUpHandler::OnPointerUp, data);
    data.eligibleForClick = false;
    data.pointerPress.reset();
    data.rawPointerPress.reset();
  }
  Execute<IDragHandler, PointerEventData&>(data.pointerDrag.get(), &IDragHandler::OnDrag, data);
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
  // With nothing under the finger, or the old object gone, there is no path to compare, so
  // everything still hovered gets its exit.
  if (!newEnter || !data.pointerEnter) {
    // Moved out first, so the record is already empty while the exit handlers run.
    auto hovered = std::move(data.hovered);
    data.hovered.clear();
    for (auto& h : hovered)
      Execute<IPointerExitHandler, PointerEventData&>(h.get(), &IPointerExitHandler::OnPointerExit, data);
    if (!newEnter) {
      data.pointerEnter.reset();
      return;
    }
  }
  if (data.pointerEnter.get() == newEnter) return;

  // Shared ancestors stay hovered and hear nothing. Going from A/B/C to A/D, C and B get an exit,
  // D an enter, and A neither. Without a common ancestor the whole new chain is entered.
  GameObject* common = FindCommonRoot(data.pointerEnter.get(), newEnter);
  if (GameObject* old = data.pointerEnter.get()) {
    std::vector<GameObject*> leaving;
    for (Transform* t = &old->transform(); t && &t->gameObject() != common; t = t->parent())
      leaving.push_back(&t->gameObject());
    for (GameObject* g : leaving) {
      Ref<GameObject> ref(g);
      // Taken off the record before its handler is called, so a later clearing of the hovered list
      // cannot send a second exit; dead entries go too.
      std::erase_if(data.hovered, [g](const Ref<GameObject>& h) { return h.get() == g || !h; });
      Execute<IPointerExitHandler, PointerEventData&>(ref.get(), &IPointerExitHandler::OnPointerExit, data);
    }
  }
  // Set before the enter handlers, so IsPointerOverGameObject is already true inside them.
  data.pointerEnter = Ref<GameObject>(newEnter);
  std::vector<Ref<GameObject>> entering;
  for (Transform* t = &newEnter->transform(); t && &t->gameObject() != common; t = t->parent())
    entering.emplace_back(&t->gameObject());
  for (auto& ref : entering) {
    data.hovered.push_back(ref);
    Execute<IPointerEnterHandler, PointerEventData&>(ref.get(), &IPointerEnterHandler::OnPointerEnter, data);
  }
}

}  // namespace engine
