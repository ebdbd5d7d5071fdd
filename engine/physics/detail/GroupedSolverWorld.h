#pragma once
// A Bullet world whose solver runs, per simulation island, as many iterations as the island's
// bodies ask for (the most any of them asks), solving islands of equal counts together.
// Private to engine/physics.

#include <btBulletDynamicsCommon.h>

#include <unordered_map>
#include <vector>

namespace engine::detail {

class GroupedSolverWorld : public btDiscreteDynamicsWorld {
 public:
  // The iterations one body asks for (at least 1).
  using IterationsOf = int (*)(const btCollisionObject& body);

  GroupedSolverWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                     btConstraintSolver* solver, btCollisionConfiguration* config,
                     IterationsOf iterationsOf);

  void solveConstraints(btContactSolverInfo& info) override;

  // Bullet finds a body in its list of moving bodies by a linear search, and searches the whole
  // list for every static object it removes; these keep each body's place instead, so thousands
  // of blocks turning from standing to falling cost time per block, not per block times bodies.
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;

 private:
  struct Group {
    int iterations = 0;
    std::vector<btCollisionObject*> bodies;
    std::vector<btPersistentManifold*> manifolds;
  };
  class Batcher;

  IterationsOf iterationsOf_;
  void NoteAdded(btRigidBody* body, int sizeBefore);

  std::unordered_map<const btRigidBody*, int> movingSlot_;  // place in m_nonStaticRigidBodies
  std::vector<Group> groups_;  // kept between steps, so solving allocates nothing
};

}  // namespace engine::detail
