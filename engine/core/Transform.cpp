/*
 * Stores only the pose relative to the parent and works out world values by walking up the parent
 * chain on each call, so no cached world pose can go stale. Each pose setter ends in MarkChanged,
 * which flags the subtree and queues the watched transforms in it for the engine systems. Child
 * lists may hold null holes, and a child's siblingIndex_ is its place in that list, holes
 * included, until CloseHoles renumbers it.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TransformChanges.h"

namespace engine {

Transform::~Transform() {
  // The change queues hold raw pointers, so a transform must leave them before it dies. One that
  // is neither watched nor queued returns before it touches the runtime.
  if (!watched_ && queueIndex_[0] < 0 && queueIndex_[1] < 0) return;
  TransformChanges& changes = gameObject().runtime().transformChanges();
  for (int c = 0; c < TransformChanges::kChannels; ++c) changes.Unqueue(*this, c);
}

// A change here moves every descendant in world space, so the whole subtree is marked. The loop
// reads children_ directly and has to skip the holes.
void Transform::MarkChanged() {
  hasChanged = true;
  if (watched_) QueueWatchers();
  for (Transform* c : children_)
    if (c) c->MarkChanged();
}

void Transform::QueueWatchers() {
  TransformChanges& changes = gameObject().runtime().transformChanges();
  for (int c = 0; c < TransformChanges::kChannels; ++c)
    if (watched_ & (1u << c)) changes.Queue(*this, c);
}

void Transform::Watch(int channel, int slot) {
  watched_ |= static_cast<std::uint8_t>(1u << channel);
  watchSlot_[static_cast<std::size_t>(channel)] = slot;
}

// Besides clearing the bit and the slot, this drops a change still waiting in the queue, so the
// channel does not receive a transform it no longer watches.
void Transform::Unwatch(int channel) {
  watched_ &= static_cast<std::uint8_t>(~(1u << channel));
  watchSlot_[static_cast<std::size_t>(channel)] = -1;
  gameObject().runtime().transformChanges().Unqueue(*this, channel);
}

void Transform::AddChild(Transform& child) {
  child.siblingIndex_ = static_cast<int>(children_.size());
  children_.push_back(&child);
}

void Transform::RemoveChild(Transform& child) {
  // A child that is not at its recorded place in this list is ignored, so removing it twice does
  // no harm.
  if (child.siblingIndex_ < 0 || static_cast<size_t>(child.siblingIndex_) >= children_.size() ||
      children_[static_cast<size_t>(child.siblingIndex_)] != &child)
    return;
  children_[static_cast<size_t>(child.siblingIndex_)] = nullptr;
  child.siblingIndex_ = -1;
  // With 17 holes a list of 30 is closed, since 34 > 30, while a list of 40 waits.
  ++holes_;
  // Closing holes costs the whole list; once they are most of it, that is paid for.
  if (holes_ > 16 && static_cast<size_t>(holes_) * 2 > children_.size()) CloseHoles();
}

// Compacts in place: kept never runs ahead of the read position, so no unread entry is
// overwritten. It can be const because the list, the hole count and the indices are mutable.
void Transform::CloseHoles() const {
  if (!holes_) return;
  size_t kept = 0;
  for (Transform* c : children_)
    if (c) {
      c->siblingIndex_ = static_cast<int>(kept);
      children_[kept++] = c;
    }
  children_.resize(kept);
  holes_ = 0;
}

// The result is the live list, not a copy, so adding, removing or reordering children while
// looping over it can invalidate the loop.
const std::vector<Transform*>& Transform::children() const {
  CloseHoles();
  return children_;
}

void Transform::set_localPosition(Vector3 p) {
  localPosition_ = p;
  MarkChanged();
}

void Transform::set_localRotation(Quaternion r) {
  localRotation_ = r.Normalized();
  MarkChanged();
}

void Transform::set_localScale(Vector3 s) {
  localScale_ = s;
  MarkChanged();
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies the scales axis by axis and ignores rotations between levels, so it is exact only
// where those do not mix axes of different scale.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::set_position(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkChanged();
}

void Transform::set_rotation(Quaternion r) {
  // World rotation is parent * local, so the local one is the parent's inverse times the world
  // one. Normalizing stops rounding errors from building up.
  localRotation_ =
      (parent_ ? Quaternion::Inverse(parent_->rotation()) * r : r).Normalized();
  MarkChanged();
}

// Sets both parts before marking, so the subtree is walked once instead of twice.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * r : r).Normalized();
  MarkChanged();
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  // Scale, then rotation, then translation, and the result goes up to the parent.
  // InverseTransformPoint undoes these in the opposite order, starting from the root.
  Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
  return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
  // A zero scale flattens its axis and has no inverse, so that coordinate comes back as 0.
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  Vector3 dir = worldPoint - position();
  // A target at the transform's own position gives no direction, and the rotation stays as it is.
  if (dir.SqrMagnitude() > 0) set_rotation(Quaternion::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(this))) return;  // would make a cycle
  // The world pose has to be read before parent_ changes, as it is computed through the old
  // parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  if (parent_) parent_->RemoveChild(*this);
  parent_ = parent;
  if (parent_) parent_->AddChild(*this);
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * worldRot : worldRot)
                         .Normalized();
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // A world scale of 6 under a parent scale of 2 gives a local 3. Where the parent's scale is 0,
    // the world value itself is kept.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                   safeDiv(worldScale.z, ps.z)};
  }
  MarkChanged();
  gameObject().runtime().OnParentChanged(gameObject());
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children()[static_cast<size_t>(index)];
}

// Takes one path part per level and follows the first child of that name, without going back to
// try a later sibling with the same name. A missing part gives null.
Transform* Transform::Find(const std::string& path) const {
  const Transform* t = this;
  size_t start = 0;
  while (t && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos
                                                                     : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : t->children())
      if (c->gameObject().name() == part) {
        next = c;
        break;
      }
    t = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  // Holes count in siblingIndex_, so they must be closed before it can serve as a position among
  // the siblings.
  parent_->CloseHoles();
  return siblingIndex_;
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  parent_->CloseHoles();
  auto& siblings = parent_->children_;
  siblings.erase(siblings.begin() + siblingIndex_);
  // The clamp comes after the erase, when the list is one shorter: with 4 siblings, index 4
  // becomes 3, the last place. SetAsLastSibling relies on this.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
  for (size_t i = 0; i < siblings.size(); ++i) siblings[i]->siblingIndex_ = static_cast<int>(i);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->childCount());
}

// A transform counts as a child of itself, and a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

std::string Transform::PathName() const {
  std::string path = gameObject().name();
  for (Transform* p = parent_; p; p = p->parent_) path = p->gameObject().name() + "/" + path;
  return path;
}

}  // namespace engine
