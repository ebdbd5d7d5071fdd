// PhysicsWorld: touching pairs gathered after each step, and their enter, stay and exit calls.

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

using detail::ColliderState;
using detail::FromBt;
using EventType = PhysicsWorld::Impl::EventType;

namespace {

// Trigger pairs count as touching only when the shapes overlap; solid pairs while their
// manifold holds any point, so resting contacts do not flicker.
constexpr btScalar kTriggerTouch = 0;

// Wraps each component in a Ref, so SendTo's list survives callbacks that add, remove or destroy
// components while it is being walked.
void ComponentsOf(GameObject& go, std::vector<Ref<Component>>& out) {
  for (Component* c : go.GetComponents<Component>()) out.emplace_back(c);
}

// Appends one point until kMaxContacts is reached; further points are dropped. GatherContacts adds
// impulses outside this function, so the total impulse still counts the points that did not fit.
void AddContact(Collision& c, const Vector3& point, const Vector3& normal, float sep,
                Collider* self, Collider* other) {
  if (c.contactCount >= Collision::kMaxContacts) return;
  ContactPoint& p = c.contacts[static_cast<size_t>(c.contactCount++)];
  p.point = point;
  p.normal = normal;
  p.separation = sep;
  p.thisCollider = self;
  p.otherCollider = other;
}

void Trigger(Component& c, EventType t, Collider& other) {
  if (t == EventType::Enter) c.OnTriggerEnter(other);
  else if (t == EventType::Stay) c.OnTriggerStay(other);
  else c.OnTriggerExit(other);
}

void Collide(Component& c, EventType t, const Collision& col) {
  if (t == EventType::Enter) c.OnCollisionEnter(col);
  else if (t == EventType::Stay) c.OnCollisionStay(col);
  else c.OnCollisionExit(col);
}

// The collider's own object hears it, and so does its body's object when that differs.
template <class Fn>
void SendTo(Collider& self, ColliderState* state, Fn fn) {
  // The receivers are gathered before the first call, because a callback may change the component
  // lists. Each Ref is looked up again just before its own call, so one that now yields null, or
  // whose object began to be destroyed during an earlier callback, is passed over.
  std::vector<Ref<Component>> receivers;
  GameObject& own = self.gameObject();
  if (!own.isDestroying()) ComponentsOf(own, receivers);
  if (state->body && state->body->owner) {
    GameObject& bodyObject = state->body->owner->gameObject();
    if (&bodyObject != &own && !bodyObject.isDestroying()) ComponentsOf(bodyObject, receivers);
  }
  for (auto& r : receivers)
    if (Component* c = r.get(); c && !c->gameObject().isDestroying()) fn(*c);
}

}  // namespace

// Triggers and colliders without a body count as standing still. For the rest this takes the
// stored preStepVelocity and not Bullet's current velocity, which the contacts of this step may
// already have changed.
Vector3 PhysicsWorld::Impl::VelocityOf(const ColliderState& c) const {
  if (c.trigger || !c.body) return {};
  return c.body->preStepVelocity;
}

// True when every contact point on the object must belong to the same collider: a trigger, a
// static collider, or a body whose shape is not a compound. A body with one collider set off from
// its centre of mass still uses a compound and gives false.
bool PhysicsWorld::Impl::OneCollider(const btCollisionObject* object) {
  const detail::ObjectInfo* info = detail::InfoOf(object);
  return info && (info->kind != detail::ObjectKind::Body || !info->body->useCompound);
}

// Asks the same two objects that SendTo would deliver to, the collider's own and its body's, so a
// pair rejected here would have had no receiver.
bool PhysicsWorld::Impl::Hears(const ColliderState& c, bool trigger) {
  const unsigned bit = trigger ? kHearsTriggers : kHearsCollisions;
  if (c.owner->gameObject().componentCallbacks() & bit) return true;
  return c.body && c.body->owner && (c.body->owner->gameObject().componentCallbacks() & bit);
}

// Caches the answers of Hears for one version of the listeners. Asking members[0] on behalf of a
// body is enough only because GatherContacts calls this after OneCollider has held. Attach and
// UpdateBodyInfo set heardAt to 0 to force a new look.
bool PhysicsWorld::Impl::HeardAt(ObjectInfo& info, bool trigger, std::uint64_t version) {
  if (info.heardAt != version) {
    const ColliderState* c = info.kind == detail::ObjectKind::Body
                                 ? (info.body->members.empty() ? nullptr : info.body->members[0])
                                 : info.collider;
    info.hearsCollisions = c && Hears(*c, false);
    info.hearsTriggers = c && Hears(*c, true);
    info.heardAt = version;
  }
  return trigger ? info.hearsTriggers : info.hearsCollisions;
}

// Adds dt to the deactivation time of slow bodies in contact, on top of what Bullet itself adds
// each step, so their clock runs at twice the speed.
void PhysicsWorld::Impl::Settle(const btPersistentManifold& m, std::uint64_t step, float dt) {
  // Triggers hold nothing up.
  if (!m.getBody0()->hasContactResponse() || !m.getBody1()->hasContactResponse()) return;
  for (const btCollisionObject* o : {m.getBody0(), m.getBody1()}) {
    const ObjectInfo* info = detail::InfoOf(o);
    if (!info || info->kind != detail::ObjectKind::Body || !info->dynamic || !info->body) continue;
    BodyState& b = *info->body;
    // A body resting on several others appears in several manifolds; settledIn lets it gain dt
    // once per step and not once per manifold.
    if (b.settledIn == step || !b.body || b.body.get() != o) continue;
    b.settledIn = step;
    btRigidBody& body = *b.body;
    if (!body.isActive()) continue;
    const btScalar lin = body.getLinearSleepingThreshold(), ang = body.getAngularSleepingThreshold();
    // Both sides are squared to spare a root. Linear and angular speed must both be under their
    // thresholds, as in Bullet's own sleep test.
    if (body.getLinearVelocity().length2() < lin * lin && body.getAngularVelocity().length2() < ang * ang)
      body.setDeactivationTime(body.getDeactivationTime() + dt);
  }
}

// Walks Bullet's manifolds, merges their points into one PairRecord per collider pair, then
// compares the records with this step's number: newly seen pairs enter, known ones stay, unseen
// ones exit. No callback runs until Dispatch at the end, so the pairs map cannot change under the
// loops.
void PhysicsWorld::Impl::GatherContacts(float dt) {
  const std::uint64_t step = ++contactStep;
  const Runtime* runtime = Runtime::CurrentOrNull();
  // Without a Runtime the version is 0, which is also the value heardAt is reset to. The shortcut
  // below therefore demands a nonzero version, or a stale cached answer could pass as current.
  const std::uint64_t listeners = runtime ? runtime->callbacksVersion() : 0;
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    // Bullet keeps a manifold for objects whose bounds overlap even while nothing touches.
    if (points == 0) continue;
    // A landed block sleeps after half a second of calm; one calm in the air needs the whole
    // second, which no drop or throw stays that slow for.
    Settle(*m, step, dt);
    // Between two objects of one collider each, every point has the same pair: when nobody
    // hears it, the manifold is passed over at once (a pile of debris costs nothing here).
    // Which is asked of the objects' infos, kept per version of the listeners: the colliders
    // and game objects behind them are cold by now.
    if (OneCollider(m->getBody0()) && OneCollider(m->getBody1()) && listeners != 0) {
      ObjectInfo& i0 = *detail::InfoOf(m->getBody0());
      ObjectInfo& i1 = *detail::InfoOf(m->getBody1());
      const bool trigger = i0.kind == detail::ObjectKind::Trigger || i1.kind == detail::ObjectKind::Trigger;
      if (!HeardAt(i0, trigger, listeners) && !HeardAt(i1, trigger, listeners)) continue;
    }
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderState* s0 = detail::ColliderAt(m->getBody0(), pt.m_index0);
      ColliderState* s1 = detail::ColliderAt(m->getBody1(), pt.m_index1);
      if (!s0 || !s1 || s0 == s1) continue;
      bool trigger = s0->trigger || s1->trigger;
      if (trigger && pt.getDistance() > kTriggerTouch) continue;
      // Pairs nobody hears are not tracked at all.
      if (!Hears(*s0, trigger) && !Hears(*s1, trigger)) continue;
      // Bullet may list the two objects in either order, so the pair is keyed by ascending serial.
      // With s0 serial 7 and s1 serial 3, the key is (3, 7), a is s1, and the normal is flipped
      // below.
      bool swapped = s0->serial > s1->serial;
      ColliderState* sa = swapped ? s1 : s0;
      ColliderState* sb = swapped ? s0 : s1;
      auto [it, fresh] = pairs.try_emplace(PairKey{sa->serial, sb->serial});
      PairRecord& rec = it->second;
      if (fresh) {
        rec.a = sa->owner;
        rec.b = sb->owner;
        rec.sa = sa;
        rec.sb = sb;
        rec.trigger = trigger;
      }
      // The first point of the pair in this step clears last step's data; later points then add to
      // it.
      if (rec.seen != step) {
        rec.seen = step;
        rec.forA = Collision{};
        rec.forB = Collision{};
        rec.forA.collider = sb->owner;
        rec.forA.rigidbody = sb->body && !sb->trigger ? sb->body->owner : nullptr;
        rec.forB.collider = sa->owner;
        rec.forB.rigidbody = sa->body && !sa->trigger ? sa->body->owner : nullptr;
        Vector3 va = VelocityOf(*sa), vb = VelocityOf(*sb);
        // Each side gets the other's velocity as seen from itself. With A at rest and B falling at
        // (0, -3, 0), forA holds (0, -3, 0) and forB holds (0, 3, 0).
        rec.forA.relativeVelocity = vb - va;
        rec.forB.relativeVelocity = va - vb;
      }
      if (rec.trigger) continue;
      // Bullet's normal points from body 1 towards body 0.
      Vector3 normalTo0 = FromBt(pt.m_normalWorldOnB);
      Vector3 normalToA = swapped ? -normalTo0 : normalTo0;
      Vector3 point = FromBt(pt.getPositionWorldOnB());
      float sep = static_cast<float>(pt.getDistance());
      AddContact(rec.forA, point, normalToA, sep, sa->owner, sb->owner);
      AddContact(rec.forB, point, -normalToA, sep, sb->owner, sa->owner);
      // The normal points towards A, so the product is the push on A, and B receives its opposite.
      // This is the impulse along the normal; friction is not part of it.
      Vector3 imp = normalToA * static_cast<float>(pt.getAppliedImpulse());
      rec.forA.impulse += imp;
      rec.forB.impulse -= imp;
    }
  }

  // Raised in pair order (lower serials first): enters and stays, then exits.
  std::vector<std::pair<PairKey, Event>> touching, ended;
  // seen tells touching pairs from ended ones. pairCount rises on enter and falls on exit, which
  // lets EndPairsOf skip the scan for colliders that touch nothing.
  for (auto it = pairs.begin(); it != pairs.end();) {
    PairRecord& rec = it->second;
    if (rec.seen == step) {
      if (!rec.entered) {
        rec.entered = true;
        rec.sa->pairCount++;
        rec.sb->pairCount++;
        touching.push_back({it->first, {EventType::Enter, rec}});
      } else if (Awake(*rec.sa) || Awake(*rec.sb)) {
        touching.push_back({it->first, {EventType::Stay, rec}});
      }
      ++it;
    } else {
      rec.sa->pairCount--;
      rec.sb->pairCount--;
      // The event is made before the erase because rec refers into the map entry.
      ended.push_back({it->first, {EventType::Exit, rec}});
      it = pairs.erase(it);
    }
  }
  if (touching.empty() && ended.empty()) return;
  auto byKey = [](const auto& x, const auto& y) { return x.first < y.first; };
  std::sort(touching.begin(), touching.end(), byKey);
  std::sort(ended.begin(), ended.end(), byKey);
  std::vector<Event> events;
  events.reserve(touching.size() + ended.size());
  for (auto& [key, e] : touching) events.push_back(std::move(e));
  for (auto& [key, e] : ended) events.push_back(std::move(e));
  Dispatch(std::move(events));
}

// A kinematic body in the world counts as awake whatever its activation state; a collider without
// a body never does.
bool PhysicsWorld::Impl::Awake(const ColliderState& c) {
  if (!c.body || !c.body->inWorld) return false;
  return c.body->owner->isKinematic_ || c.body->body->isActive();
}

// Callbacks may remove colliders and so come back here through EndPairsOf. Such a nested call just
// appends its events and returns, and the outermost call delivers them after those already
// waiting, so one event is finished before the next begins.
void PhysicsWorld::Impl::Dispatch(std::vector<Event> events) {
  bool outer = !dispatching;
  dispatching = true;
  for (Event& e : events) queue.push_back(std::move(e));
  if (!outer) return;
  for (size_t i = 0; i < queue.size(); ++i) {
    Event e = queue[i];  // the queue may grow while callbacks run
    Deliver(e);
  }
  queue.clear();
  dispatching = false;
}

// The Refs are resolved before the raw sa and sb are touched. Enter and stay are dropped once
// either collider is unregistered, but exit is let through, since RemoveCollider clears registered
// before it raises the exits.
void PhysicsWorld::Impl::Deliver(const Event& e) {
  Collider* a = e.pair.a.get();
  Collider* b = e.pair.b.get();
  if (!a || !b) return;
  if (e.type != EventType::Exit && (!e.pair.sa->registered || !e.pair.sb->registered)) return;
  if (e.pair.trigger) {
    SendTo(*a, e.pair.sa, [&](Component& c) { Trigger(c, e.type, *b); });
    SendTo(*b, e.pair.sb, [&](Component& c) { Trigger(c, e.type, *a); });
  } else {
    SendTo(*a, e.pair.sa, [&](Component& c) { Collide(c, e.type, e.pair.forA); });
    SendTo(*b, e.pair.sb, [&](Component& c) { Collide(c, e.type, e.pair.forB); });
  }
}

void PhysicsWorld::Impl::EndPairsOf(ColliderState& c) {
  if (c.pairCount <= 0) return;
  std::vector<std::pair<PairKey, Event>> ended;
  // Entries are erased before any exit is delivered, so a callback that removes another collider
  // finds the map without these pairs. The partner's pairCount is lowered as well, to keep its own
  // early return right.
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->first.first == c.serial || it->first.second == c.serial) {
      if (it->second.entered) {
        it->second.sa->pairCount--;
        it->second.sb->pairCount--;
        ended.push_back({it->first, {EventType::Exit, it->second}});
      }
      it = pairs.erase(it);
    } else {
      ++it;
    }
  }
  c.pairCount = 0;
  std::sort(ended.begin(), ended.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<Event> events;
  for (auto& [key, e] : ended) events.push_back(std::move(e));
  Dispatch(std::move(events));
}

}  // namespace engine
