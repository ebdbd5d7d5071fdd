// PhysicsWorld: Bullet shapes built from the colliders' descriptions.

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/render/Mesh.h"

namespace engine {

using detail::Abs;
using detail::ToBt;

// Turns a collider's description into a Bullet shape with the object's world scale baked into its
// sizes or vertices, so a change of scale needs a new shape. Boxes, spheres and capsules use the
// absolute scale, while meshes go through BuildMeshShape, which keeps its sign. The centre is
// stored on the state and ColliderWorldPose later places the shape with it, so a pose is right
// only after the build. ApplyMaterial sets friction and bounce on the collision object, not on the
// shape.
void PhysicsWorld::Impl::BuildShape(ColliderState& c, bool forBody) {
  ColliderShape d = c.owner->DescribeShape();
  Vector3 sc = Abs(c.owner->transform().lossyScale());
  c.scale = c.owner->transform().lossyScale();
  c.center = d.center;
  c.mesh.reset();
  std::unique_ptr<btCollisionShape> shape;
  switch (d.kind) {
    case ColliderShape::Kind::Box: {
      Vector3 half = Abs(Vector3::Scale(d.size, sc)) * 0.5f;
      half = Vector3::Max(half, Vector3{1e-4f, 1e-4f, 1e-4f});
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // A fixed margin of 0.04 would swallow thin boxes, so it shrinks with the smallest half
      // extent: a half thickness of 0.05 gives 0.01.
      box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
      shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere: {
      float r = std::fabs(d.radius) * std::max({sc.x, sc.y, sc.z});
      shape = std::make_unique<btSphereShape>(std::max(r, 1e-4f));
      break;
    }
    case ColliderShape::Kind::Capsule: {
      int axis = d.direction;
      float across = 0;
      for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, sc[i]);
      float r = std::max(std::fabs(d.radius) * across, 1e-4f);
      // The height includes both caps, but Bullet wants only the part between them: height 2 and
      // radius 0.5 at scale 1 leave 1. A height below the diameter leaves 0, which is a plain
      // sphere.
      float cylinder = std::max(0.0f, std::fabs(d.height) * sc[axis] - 2 * r);
      if (axis == 0)
        shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 2)
        shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else
        shape = std::make_unique<btCapsuleShape>(r, cylinder);
      break;
    }
    case ColliderShape::Kind::Mesh: shape = BuildMeshShape(c, d, forBody); break;
  }
  shape->setUserPointer(&c);
  c.shape = std::move(shape);
  c.meshShape = d.kind == ColliderShape::Kind::Mesh;
  c.builtForBody = forBody;
  c.shapeDirty = false;
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::BuildMeshShape(ColliderState& c,
                                                                     const ColliderShape& d,
                                                                     bool forBody) {
  const Mesh* mesh = d.mesh.get();
  Vector3 scale = c.owner->transform().lossyScale();
  if (!mesh || mesh->vertices().empty() || mesh->triangles().size() < 3) {
    Log::Warning("MeshCollider on '" + c.owner->gameObject().name() +
                 "' has no triangles; it collides with nothing");
    return std::make_unique<btEmptyShape>();
  }
  const auto& v = mesh->vertices();
  if (forBody || d.convex) {
    // Moving bodies cannot carry concave meshes: they use the hull of the vertices.
    auto hull = std::make_unique<btConvexHullShape>();
    // The false puts off the bounds, which are then computed once for all points.
    for (Vector3 p : v) hull->addPoint(ToBt(Vector3::Scale(p, scale)), false);
    hull->recalcLocalAabb();
    return hull;
  }
  auto tm = std::make_unique<btTriangleMesh>();
  const auto& idx = mesh->triangles();
  // An incomplete triangle at the end is dropped: 8 indices give two triangles.
  for (size_t i = 0; i + 2 < idx.size(); i += 3)
    tm->addTriangle(ToBt(Vector3::Scale(v[idx[i]], scale)),
                    ToBt(Vector3::Scale(v[idx[i + 1]], scale)),
                    ToBt(Vector3::Scale(v[idx[i + 2]], scale)), true);
  auto shape = std::make_unique<btBvhTriangleMeshShape>(tm.get(), true);
  // The Bullet shape keeps only a raw pointer to the triangles, so the collider must own them for
  // as long as the shape lives.
  c.mesh = std::move(tm);
  return shape;
}

void PhysicsWorld::Impl::ColliderWorldPose(const ColliderState& c, Vector3& pos, Quaternion& rot) {
  const Transform& t = c.owner->transform();
  pos = t.TransformPoint(c.center);
  rot = t.rotation();
}

void PhysicsWorld::Impl::ApplyMaterial(btCollisionObject& o, const Collider& c) {
  const auto& m = c.sharedMaterial();
  o.setFriction(m ? m->dynamicFriction : 0.6f);
  o.setRestitution(m ? m->bounciness : 0.0f);
}

}  // namespace engine
