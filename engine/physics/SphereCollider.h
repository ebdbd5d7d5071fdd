#pragma once
// Sphere-shaped collider; scaled by the largest axis of the object's scale.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  float radius() const { return radius_; }
  void set_center(Vector3 c) { center_ = c; ShapeChanged(); }
  void set_radius(float r) { radius_ = r; ShapeChanged(); }

  void Serialize(Fields& f) override;
  ColliderShape DescribeShape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
  }

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace engine
