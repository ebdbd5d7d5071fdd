#pragma once
// A Bullet world whose solver runs, per simulation island, as many iterations as the island's
// bodies ask for (the most any of them asks), solving islands of equal counts together.
// Private to engine/physics.

#include <btBulletDynamicsCommon.h>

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

 private:
  struct Group {
    int iterations = 0;
    std::vector<btCollisionObject*> bodies;
    std::vector<btPersistentManifold*> manifolds;
  };
  class Batcher;

  IterationsOf iterationsOf_;
  std::vector<Group> groups_;  // kept between steps, so solving allocates nothing
};

}  // namespace engine::detail
