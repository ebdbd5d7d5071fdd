#pragma once
// Collider from a triangle mesh (roads, props). On a moving body it acts as the mesh's convex hull.

#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

class Mesh;

class MeshCollider : public Collider {
 public:
  const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
  // Call again after changing the mesh's vertices, so the shape is rebuilt.
  void set_sharedMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); ShapeChanged(); }
  bool convex() const { return convex_; }
  void set_convex(bool convex) { convex_ = convex; ShapeChanged(); }

  void Serialize(Fields& f) override;
  ColliderShape DescribeShape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = mesh_;
    s.convex = convex_;
    return s;
  }

 private:
  std::shared_ptr<const Mesh> mesh_;
  bool convex_ = false;
};

}  // namespace engine
