#include "engine/physics/detail/GroupedSolverWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>

namespace engine::detail {

class GroupedSolverWorld::Batcher : public btSimulationIslandManager::IslandCallback {
 public:
  Batcher(GroupedSolverWorld& world, const btContactSolverInfo& info) : world_(world), info_(info) {
    for (Group& g : world_.groups_) {
      g.bodies.clear();
      g.manifolds.clear();
    }
  }

  void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                     int numManifolds, int islandId) override {
    int iterations = 1;
    for (int i = 0; i < numBodies; ++i) iterations = std::max(iterations, world_.iterationsOf_(*bodies[i]));
    Group& group = GroupFor(iterations);
    group.bodies.insert(group.bodies.end(), bodies, bodies + numBodies);
    group.manifolds.insert(group.manifolds.end(), manifolds, manifolds + numManifolds);
    // Small islands wait for company (a solve has a fixed cost); large ones go at once.
    if (islandId < 0 || static_cast<int>(group.manifolds.size()) >= info_.m_minimumSolverBatchSize) Solve(group);
  }

  void Finish() {
    for (Group& g : world_.groups_)
      if (!g.bodies.empty() || !g.manifolds.empty()) Solve(g);
  }

 private:
  Group& GroupFor(int iterations) {
    for (Group& g : world_.groups_)
      if (g.iterations == iterations) return g;
    world_.groups_.push_back({iterations, {}, {}});
    return world_.groups_.back();
  }

  void Solve(Group& g) {
    btContactSolverInfo info = info_;
    info.m_numIterations = g.iterations;
    world_.getConstraintSolver()->solveGroup(g.bodies.data(), static_cast<int>(g.bodies.size()),
                                             g.manifolds.data(), static_cast<int>(g.manifolds.size()),
                                             nullptr, 0, info, world_.getDebugDrawer(), world_.getDispatcher());
    g.bodies.clear();
    g.manifolds.clear();
  }

  GroupedSolverWorld& world_;
  const btContactSolverInfo& info_;
};

GroupedSolverWorld::GroupedSolverWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                       btConstraintSolver* solver, btCollisionConfiguration* config,
                                       IterationsOf iterationsOf)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), iterationsOf_(iterationsOf) {}

void GroupedSolverWorld::NoteAdded(btRigidBody* body, int sizeBefore) {
  if (m_nonStaticRigidBodies.size() > sizeBefore) movingSlot_[body] = sizeBefore;
}

void GroupedSolverWorld::addRigidBody(btRigidBody* body) {
  const int before = m_nonStaticRigidBodies.size();
  btDiscreteDynamicsWorld::addRigidBody(body);
  NoteAdded(body, before);
}

void GroupedSolverWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  const int before = m_nonStaticRigidBodies.size();
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  NoteAdded(body, before);
}

void GroupedSolverWorld::removeRigidBody(btRigidBody* body) {
  // The same swap with the last entry as Bullet's own removal, so the order stays the same.
  if (auto it = movingSlot_.find(body); it != movingSlot_.end()) {
    const int slot = it->second;
    const int last = m_nonStaticRigidBodies.size() - 1;
    movingSlot_.erase(it);
    if (slot != last) {
      m_nonStaticRigidBodies.swap(slot, last);
      movingSlot_[m_nonStaticRigidBodies[slot]] = slot;
    }
    m_nonStaticRigidBodies.pop_back();
  }
  btCollisionWorld::removeCollisionObject(body);
}

void GroupedSolverWorld::solveConstraints(btContactSolverInfo& info) {
  // Joints are sorted into islands by Bullet's own solve, which runs one count for all.
  if (getNumConstraints() > 0) {
    btDiscreteDynamicsWorld::solveConstraints(info);
    return;
  }
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
  Batcher batcher(*this, info);
  m_islandManager->buildAndProcessIslands(getDispatcher(), this, &batcher);
  batcher.Finish();
  m_constraintSolver->allSolved(info, m_debugDrawer);
}

}  // namespace engine::detail
