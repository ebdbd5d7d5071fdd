/*
 * Checks how transforms combine poses along the parent chain and how the hierarchy keeps its links
 * and order. Poses are set through world or local setters and read back the other way, within a
 * tolerance. The hierarchy tests move children between parents and then compare parent, child and
 * sibling lookups with each other. Each test that creates objects first sets up a runner.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Runner.h"
#include "vector_expect.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

TEST(TransformTest, WorldPoseComposesParentRotationScaleAndPosition) {
  engine::testing::Runner runner;
  auto& parent = GameObject::Create("p")->transform();
  auto& child = GameObject::Create("c")->transform();
  parent.set_position({10, 0, 0});
  parent.set_rotation(Quaternion::Euler(0, 90, 0));
  parent.set_localScale({2, 2, 2});
  // Passing false keeps the child's local values instead of its world pose, so the parent's
  // rotation and scale act on the local position set next.
  child.SetParent(&parent, false);
  child.set_localPosition({0, 0, 1});
  // +z rotated 90 degrees about y is +x; scaled by 2.
  ExpectNear(child.position(), {12, 0, 0});
  // The parent's scale of 2 affects the child's position but not its forward direction, which
  // stays at length 1.
  ExpectNear(child.forward(), {1, 0, 0});
  ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});
}

TEST(TransformTest, ReparentKeepsWorldPoseByDefault) {
  engine::testing::Runner runner;
  auto& a = GameObject::Create("a")->transform();
  auto& b = GameObject::Create("b")->transform();
  auto& c = GameObject::Create("c")->transform();
  a.set_position({1, 2, 3});
  a.set_rotation(Quaternion::Euler(30, 40, 50));
  b.set_position({-5, 0, 7});
  b.set_rotation(Quaternion::Euler(0, -60, 10));
  c.SetParent(&a);
  c.set_position({4, 4, 4});
  c.set_rotation(Quaternion::Euler(10, 20, 30));
  Vector3 before = c.position();
  Quaternion rotBefore = c.rotation();
  // Both parents are rotated and moved differently, so keeping the world pose means working out
  // new local values against b.
  c.SetParent(&b);
  ExpectNear(c.position(), before);
  // Rotations are compared by the angle between them, as two different quaternions can stand for
  // the same rotation.
  EXPECT_LT(Quaternion::Angle(c.rotation(), rotBefore), 0.05f);
  EXPECT_EQ(c.parent(), &b);
  EXPECT_EQ(a.childCount(), 0);
  EXPECT_EQ(c.PathName(), "b/c");
}

TEST(TransformTest, RefusesCyclesAndFindsByPath) {
  engine::testing::Runner runner;
  auto& a = GameObject::Create("a")->transform();
  auto& b = GameObject::Create("b")->transform();
  auto& c = GameObject::Create("c")->transform();
  b.SetParent(&a);
  c.SetParent(&b);
  a.SetParent(&c);  // would be a cycle
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(a.Find("b/c"), &c);
  // The first part of the path exists and the second does not; a partial match counts as none.
  EXPECT_EQ(a.Find("b/x"), nullptr);
  c.SetParent(&a);
  // b was a child of a before c came back, so c starts behind it and has to move to the front.
  c.SetAsFirstSibling();
  EXPECT_EQ(a.GetChild(0), &c);
  EXPECT_EQ(a.GetChild(5), nullptr);
}

TEST(TransformTest, EulerRoundTripAndLookAt) {
  // Different Euler triples can describe one rotation, so the test compares the rebuilt
  // quaternions and not the angles. An x of 80 lies close to 90, where y and z start to turn about
  // the same axis.
  for (Vector3 e : {Vector3{10, 20, 30}, Vector3{0, 270, 0}, Vector3{80, 0, 45}}) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion back = Quaternion::Euler(q.EulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f);
  }
  engine::testing::Runner runner;
  auto& t = GameObject::Create("t")->transform();
  t.LookAt({0, 0, -5});
  ExpectNear(t.forward(), {0, 0, -1});
}

// Children leave a parent in constant time by leaving holes; readers see the remaining children
// in their order, with sibling indices that match, however many left.
TEST(TransformTest, ChildrenKeepTheirOrderAsOthersLeave) {
  engine::testing::Runner r;
  GameObject* part = GameObject::Create("Part");
  GameObject* root = GameObject::Create("Root");
  std::vector<Transform*> kids;
  for (int i = 0; i < 100; ++i) {
    kids.push_back(&GameObject::Create("B" + std::to_string(i))->transform());
    kids.back()->SetParent(&part->transform(), false);
  }
  std::vector<Transform*> expected;
  for (int i = 0; i < 100; ++i) {
    // The indices 0, 3, 6 up to 99 leave, which is 34 children; the other 66 stay in their order.
    if (i % 3 == 0) {
      kids[static_cast<size_t>(i)]->SetParent(&root->transform());
    } else {
      expected.push_back(kids[static_cast<size_t>(i)]);
    }
    if (i == 40) {  // a read in between closes the holes so far
      // By now 14 children have left, B0 among them, so index 0 must skip the hole and give B1.
      EXPECT_EQ(part->transform().GetChild(0), kids[1]);
    }
  }
  Transform* late = &GameObject::Create("Late")->transform();
  // The last child to leave was B99, so this one is added while a hole is still at the end of the
  // list.
  late->SetParent(&part->transform());
  expected.push_back(late);
  ASSERT_EQ(part->transform().childCount(), static_cast<int>(expected.size()));
  EXPECT_EQ(part->transform().children(), expected);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i]->GetSiblingIndex(), static_cast<int>(i));
  expected[5]->SetAsFirstSibling();
  EXPECT_EQ(part->transform().GetChild(0), expected[5]);
  // Moving the sixth child to the front shifts the earlier ones back by one.
  EXPECT_EQ(expected[0]->GetSiblingIndex(), 1);
  EXPECT_EQ(root->transform().childCount(), 34);
}
