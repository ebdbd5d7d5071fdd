#pragma once
// Position, rotation and scale of a game object, relative to its parent, and the hierarchy.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class TransformChanges;

class Transform : public Component {
 public:
  ~Transform() override;

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void set_localPosition(Vector3 p);
  void set_localRotation(Quaternion r);
  void set_localScale(Vector3 s);
  void set_localEulerAngles(Vector3 deg) { set_localRotation(Quaternion::Euler(deg)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  Vector3 lossyScale() const;
  void set_position(Vector3 p);
  void set_rotation(Quaternion r);
  void set_eulerAngles(Vector3 deg) { set_rotation(Quaternion::Euler(deg)); }
  void SetPositionAndRotation(Vector3 p, Quaternion r);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 right() const { return rotation() * Vector3::right(); }

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const {
    return Quaternion::Inverse(rotation()) * d;
  }
  Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }

  void Translate(Vector3 delta) { set_position(position() + delta); }
  void Rotate(Vector3 eulerDeg) {
    set_localRotation(localRotation_ * Quaternion::Euler(eulerDeg));
  }
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());

  Transform* parent() const { return parent_; }
  // Re-parents; by default the world pose is kept. A null parent makes it a root.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  void set_parent(Transform* parent) { SetParent(parent, true); }
  Transform* root();
  const std::vector<Transform*>& children() const;
  int childCount() const { return static_cast<int>(children_.size()) - holes_; }
  Transform* GetChild(int index) const;
  Transform* Find(const std::string& path) const;  // "a/b/c" among descendants
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform* ancestor) const;
  // "Root/Child/Leaf".
  std::string PathName() const;

  // Set on every change of this pose or an ancestor's; cleared by whoever reads it.
  bool hasChanged = true;

  // Engine systems that mirror this transform watch it on their channel (TransformChanges),
  // keeping a number of their own with it.
  void Watch(int channel, int slot);
  void Unwatch(int channel);
  int watchSlot(int channel) const { return watchSlot_[static_cast<std::size_t>(channel)]; }

 private:
  friend class GameObject;
  friend class Runtime;
  friend class TransformChanges;
  void MarkChanged();
  // The object's layer changed: systems that watch it look again.
  void QueueWatchers();
  // A child leaves by leaving a hole (constant time, sibling order kept); holes are closed
  // when the children are next read in order.
  void AddChild(Transform& child);
  void RemoveChild(Transform& child);
  void CloseHoles() const;

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  mutable std::vector<Transform*> children_;  // null where a child left
  mutable int holes_ = 0;
  mutable int siblingIndex_ = -1;  // place in the parent's children_
  std::uint8_t watched_ = 0;       // bit per channel
  std::array<int, 2> watchSlot_{-1, -1};
  std::array<int, 2> queueIndex_{-1, -1};  // place in the channel's queue, -1 when not queued
};

}  // namespace engine
