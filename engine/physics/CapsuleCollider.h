#pragma once
// Capsule-shaped collider along one local axis; `height` is measured end to end.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }
  void set_center(Vector3 c) { center_ = c; ShapeChanged(); }
  void set_radius(float r) { radius_ = r; ShapeChanged(); }
  void set_height(float h) { height_ = h; ShapeChanged(); }
  // 0 = x, 1 = y, 2 = z; other values keep the current axis.
  void set_direction(int axis) {
    if (axis >= 0 && axis <= 2) direction_ = axis;
    ShapeChanged();
  }

  void Serialize(Fields& f) override;
  ColliderShape DescribeShape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
  }

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
