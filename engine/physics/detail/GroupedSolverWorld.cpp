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
    // Bodies touching nothing (falling debris) only take their forces: the solver would build,
    // solve nothing for, and write back each of them.
    if (numManifolds == 0 && islandId >= 0 && TakeForces(bodies, numBodies)) return;
    int iterations = 1;
    for (int i = 0; i < numBodies; ++i) iterations = std::max(iterations, world_.iterationsOf_(*bodies[i]));
    Group& group = GroupFor(iterations);
    group.bodies.insert(group.bodies.end(), bodies, bodies + numBodies);
    group.manifolds.insert(group.manifolds.end(), manifolds, manifolds + numManifolds);
    // Small islands wait for company (a solve has a fixed cost); large ones go at once.
    if (islandId < 0 || static_cast<int>(group.manifolds.size()) >= info_.m_minimumSolverBatchSize) Solve(group);
  }

  // The solver's own update of a body without contacts: velocity plus force and torque over the
  // step, plus the gyroscopic term it would add. False, and nothing done, for a body whose
  // gyroscopic term only the solver computes.
  bool TakeForces(btCollisionObject** bodies, int numBodies) const {
    constexpr int kSolverOnly = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD;
    for (int i = 0; i < numBodies; ++i)
      if (const btRigidBody* body = btRigidBody::upcast(bodies[i]); body && (body->getFlags() & kSolverOnly)) return false;
    const btScalar dt = info_.m_timeStep;
    for (int i = 0; i < numBodies; ++i) {
      btRigidBody* body = btRigidBody::upcast(bodies[i]);
      if (!body || body->getInvMass() == 0) continue;
      btVector3 spin = body->getTotalTorque() * body->getInvInertiaTensorWorld() * dt;
      if (body->getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) spin += body->computeGyroscopicImpulseImplicit_Body(dt);
      body->setLinearVelocity(body->getLinearVelocity() + body->getTotalForce() * body->getInvMass() * dt);
      body->setAngularVelocity(body->getAngularVelocity() + spin);
    }
    return true;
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
