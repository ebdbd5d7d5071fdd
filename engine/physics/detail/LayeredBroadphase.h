#pragma once
// Bullet's dynamic-tree broadphase, with the proxies of layers that do not collide with
// themselves (fallen debris) kept in a tree of their own: a moving debris block searches only
// the trees it can collide with, so thousands of overlapping blocks of one such layer never
// look at each other. Private to engine/physics.

#include <btBulletCollisionCommon.h>

#include <array>

namespace engine::detail {

class LayeredBroadphase : public btDbvtBroadphase {
 public:
  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int group, int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;

  // A proxy whose layers collide with none of themselves.
  static bool SelfIgnoring(int group, int mask) { return group != 0 && (group & mask) == 0; }

 private:
  static constexpr int kDebrisStage = STAGECOUNT + 1;  // marks a proxy of the debris tree
  static bool IsDebris(const btBroadphaseProxy* p) {
    return static_cast<const btDbvtProxy*>(p)->stage == kDebrisStage;
  }
  // Pairs for `proxy` with every leaf of `tree` overlapping `volume`.
  void Pair(btDbvtProxy* proxy, const btDbvt& tree, const btDbvtVolume& volume);
  // Whether some other self-ignoring layer present may collide with these.
  bool MeetsOtherDebris(int group, int mask) const;
  void Count(int group, int delta);

  btDbvt debris_;
  std::array<int, 32> debrisLayers_{};  // debris proxies per layer bit
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

}  // namespace engine::detail
