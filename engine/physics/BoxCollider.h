/*
 * Holds a box's centre and size and describes them as a generic shape on request. Each setter
 * stores its value before calling ShapeChanged, so a description taken from there is already
 * current.
 */
#pragma once
// Box-shaped collider, centred on `center` in the object's local space.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  Vector3 size() const { return size_; }
  void set_center(Vector3 c) { center_ = c; ShapeChanged(); }
  void set_size(Vector3 s) { size_ = s; ShapeChanged(); }

  void Serialize(Fields& f) override;
  ColliderShape DescribeShape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
  }

 private:
  Vector3 center_;
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
