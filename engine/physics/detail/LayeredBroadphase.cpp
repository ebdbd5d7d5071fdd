/*
 * Keeps proxies whose group and mask share no bit in a third tree beside the base's two, and tells
 * them apart by their stage. Changes to a proxy split on that mark: ordinary ones go through the
 * base and are then matched against the debris tree, while debris is handled wholly here. Pairs
 * from every tree land in the base's one pair cache, so the base's cleanup also drops those that
 * have drifted apart. Ray and box queries run the base first, then repeat over the debris tree
 * with the same callback.
 */
#include "engine/physics/detail/LayeredBroadphase.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

struct PairCollector : btDbvt::ICollide {
  PairCollector(btOverlappingPairCache& cache, btDbvtProxy* proxy) : cache(cache), proxy(proxy) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btDbvtProxy*>(leaf->data);
    // A search of the debris tree for a debris proxy also meets its own leaf, which must not
    // become a pair. The cache applies its overlap filter and hands back an existing pair, so
    // finding the same neighbour again adds nothing.
    if (other != proxy) cache.addOverlappingPair(proxy, other);
  }
  btOverlappingPairCache& cache;
  btDbvtProxy* proxy;
};

struct Visit : btDbvt::ICollide {
  explicit Visit(btBroadphaseAabbCallback& callback) : callback(callback) {}
  // The callback's result is dropped, so it cannot end the walk early.
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
  btBroadphaseAabbCallback& callback;
};

// Steps of its last motion a moved debris leaf is stretched ahead by, so a falling block is put
// back in the tree every few steps instead of nearly every step.
constexpr btScalar kLookahead = 4;

// Exact comparison is enough: a leaf the base left alone still holds the very same numbers.
bool SameVolume(const btDbvtVolume& a, const btDbvtVolume& b) { return a.Mins() == b.Mins() && a.Maxs() == b.Maxs(); }

}  // namespace

void LayeredBroadphase::Pair(btDbvtProxy* proxy, const btDbvt& tree, const btDbvtVolume& volume) {
  PairCollector collector(*m_paircache, proxy);
  tree.collideTV(tree.m_root, volume, collector);
}

void LayeredBroadphase::Count(int group, int delta) {
  // A proxy in several layers counts once in each: group 5 changes the counts of bits 0 and 2.
  // Creation and destruction must pass the same group, or the counts drift.
  for (int bit = 0; bit < 32; ++bit)
    if (group & (1 << bit)) debrisLayers_[static_cast<size_t>(bit)] += delta;
}

bool LayeredBroadphase::MeetsOtherDebris(int group, int mask) const {
  // With group 4 and mask 9, bits 0 and 3 are looked at, and one debris proxy in either layer
  // gives true. This only decides whether the debris tree is worth searching; the cache's filter
  // still judges each pair.
  for (int bit = 0; bit < 32; ++bit)
    if (debrisLayers_[static_cast<size_t>(bit)] > 0 && (mask & (1 << bit)) && !(group & (1 << bit))) return true;
  return false;
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int group, int mask, btDispatcher* dispatcher) {
  if (!SelfIgnoring(group, mask)) {
    auto* proxy = static_cast<btDbvtProxy*>(
        btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher));
    // The base knows only its own two trees, so pairs with debris are added here.
    if (debris_.m_root) Pair(proxy, debris_, proxy->leaf->volume);
    return proxy;
  }
  // Allocated with Bullet's aligned allocator because destroyProxy releases it with btAlignedFree.
  auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(aabbMin, aabbMax, userPtr, group, mask);
  const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  proxy->stage = kDebrisStage;
  // Ids come from the base's counter, so they stay distinct across all three trees; the pair cache
  // tells proxies apart by them.
  proxy->m_uniqueId = ++m_gid;
  proxy->leaf = debris_.insert(volume, proxy);
  Count(group, +1);
  Pair(proxy, m_sets[0], volume);
  Pair(proxy, m_sets[1], volume);
  if (MeetsOtherDebris(group, mask)) Pair(proxy, debris_, volume);
  return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
  if (!IsDebris(absproxy)) {
    btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
    return;
  }
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  debris_.remove(proxy->leaf);
  Count(proxy->m_collisionFilterGroup, -1);
  // Must come before the free below, since cached pairs still point to the proxy.
  m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
  btAlignedFree(proxy);
  m_needcleanup = true;
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (!IsDebris(proxy)) {
    const btDbvtNode* leaf = proxy->leaf;
    // Copied by value because the base may rewrite the leaf's volume in place; it may also give
    // the proxy a new leaf, which the pointer comparison catches.
    const btDbvtVolume before = leaf->volume;
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
    // The base looked at its own trees when the leaf moved; debris is looked at here.
    if (debris_.m_root && (proxy->leaf != leaf || !SameVolume(proxy->leaf->volume, before)))
      Pair(proxy, debris_, proxy->leaf->volume);
    return;
  }
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  bool moved = true;
  // A box that still overlaps its old leaf counts as ordinary motion and gets a stretched leaf.
  // One that has jumped clear gets an exact leaf and is always paired anew.
  if (Intersect(proxy->leaf->volume, volume)) {
    // Fattened along the motion, as the base fattens its leaves.
    const btVector3 delta = aabbMin - proxy->m_aabbMin;
    btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
    for (int k = 0; k < 3; ++k) {
      // The stretch per axis is the larger of the size term and the lookahead, pointed along the
      // motion. A block that fell 0.3 gets at least 1.2 below it, enough for about four more such
      // steps before its leaf must change.
      velocity[k] = std::max(velocity[k], std::fabs(delta[k]) * kLookahead);
      if (delta[k] < 0) velocity[k] = -velocity[k];
    }
    // Returns false while the old leaf still contains the new box; the leaf and its pairs then
    // stay as they are.
    moved = debris_.update(proxy->leaf, volume, velocity, gDbvtMargin);
  } else {
    debris_.update(proxy->leaf, volume);
  }
  // The exact box is stored even when the leaf stays, because the next call measures its motion
  // from it.
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  if (!moved) return;
  // Asks the base to drop pairs whose leaves no longer overlap; the searches below only add pairs.
  m_needcleanup = true;
  Pair(proxy, m_sets[0], proxy->leaf->volume);
  Pair(proxy, m_sets[1], proxy->leaf->volume);
  if (MeetsOtherDebris(proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask))
    Pair(proxy, debris_, proxy->leaf->volume);
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
  btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
  Visit visit(rayCallback);
  // The traversal stack is a member so its storage is reused from ray to ray. An empty tree has a
  // null root, which the walk accepts.
  debris_.rayTestInternal(debris_.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                          rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_, visit);
}

void LayeredBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
  Visit visit(callback);
  debris_.collideTV(debris_.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), visit);
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // Spends a few passes on rebalancing the debris tree before pairs are processed: 300 leaves with
  // m_dupdates at 1 give 1 + 3 = 4 passes.
  debris_.optimizeIncremental(1 + (debris_.m_leaves * m_dupdates) / 100);
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
  if (!debris_.m_root) return;
  const btDbvtVolume& v = debris_.m_root->volume;
  // With both base trees empty the base reports a box at the origin. Merging would pull that in,
  // turning debris spanning 10 to 12 into 0 to 12, so the debris bounds replace it instead.
  if (m_sets[0].m_root || m_sets[1].m_root) {
    aabbMin.setMin(v.Mins());
    aabbMax.setMax(v.Maxs());
  } else {
    aabbMin = v.Mins();
    aabbMax = v.Maxs();
  }
}

}  // namespace engine::detail
