// Templates and copies: placement, references remapped into each new copy, references
// outside a copy kept, and a complete file before Awake.

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/testing/LogCapture.h"
#include "scene_support.h"
#include "vector_expect.h"

namespace templatetest {

// A component with a plain value, a reference to an object and a reference to another component,
// so a copy has both kinds of reference to remap. The two AtAwake fields are left out of
// Serialize: their values come from Awake itself, not from a template's fields.
class Part : public engine::Component {
 public:
  int hp = 1;
  engine::Ref<engine::GameObject> buddy;
  engine::Ref<Part> peer;
  // No test stores -1 in hp, so this value would show that Awake had not run.
  int hpSeenAtAwake = -1;
  bool buddySeenAtAwake = false;

  // The names given here must match the keys under "fields" in the template JSON below.
  void Serialize(engine::Fields& f) override {
    f("hp", hp);
    f("buddy", buddy);
    f("peer", peer);
  }
  // Takes a snapshot of what is already filled in. If fields were read after Awake, the snapshot
  // would hold the default hp of 1 instead of the 5 in the template.
  void Awake() override {
    hpSeenAtAwake = hp;
    buddySeenAtAwake = static_cast<bool>(buddy);
  }
};
ENGINE_COMPONENT(Part);

}  // namespace templatetest

namespace {

using engine::Quaternion;
using engine::Vector3;
using engine::testing::LogCapture;
using templatetest::Part;

class Templates : public scenetest::SceneTest {
 protected:
  Templates() {
    // Objects and components draw their ids from one number space: buddy 3 is the Wheel object,
    // peer 4 is the Part on it, and the wheel's buddy 1 points back to the root. The cycle means
    // that references cannot be resolved in file order alone.
    res.Write("Prefabs/Car.json", R"({"objects": [
      {"id": 1, "name": "Car", "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
       "components": [{"type": "Part", "id": 2, "fields": {"hp": 5, "buddy": 3, "peer": 4}}]},
      {"id": 3, "name": "Wheel", "parent": 1, "transform": {"position": [1, 0, 0]},
       "components": [{"type": "Part", "id": 4, "fields": {"hp": 2, "buddy": 1}}]}
    ]})");
  }
};

TEST_F(Templates, InstancesKeepTheirPlacementAndReferToThemselves) {
  engine::Template car = engine::Resources::LoadTemplate("Prefabs/Car");
  ASSERT_TRUE(car.valid());
  auto* parent = engine::GameObject::Create("Garage");
  // The parent stands away from the origin so that local and world positions differ: local (0, 1,
  // 0) under (10, 0, 0) is (10, 1, 0) in the world.
  parent->transform().set_position({10, 0, 0});

  engine::GameObject* a = engine::Instantiate(car, &parent->transform());
  // An explicit position and rotation replace those of the template, while its scale of 2 stays.
  // The wheel's local x of 1 becomes 2, the quarter turn about y takes +x to -z, and 50 - 2 gives
  // the 48 expected below.
  engine::GameObject* b = engine::Instantiate(car, Vector3{0, 0, 50}, Quaternion::Euler(0, 90, 0));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->transform().parent(), &parent->transform());
  ExpectNear(a->transform().localPosition(), {0, 1, 0});
  ExpectNear(a->transform().position(), {10, 1, 0});
  ExpectNear(b->transform().position(), {0, 0, 50});
  ExpectNear(b->transform().localScale(), {2, 2, 2});
  // The wheel sits 1 to the car's right, scaled by 2 and turned with it.
  ExpectNear(b->transform().Find("Wheel")->position(), {0, 0, 48});

  // Pointers are compared, so a reference left on the other instance would fail here.
  for (engine::GameObject* car : {a, b}) {
    auto* body = car->GetComponent<Part>();
    engine::GameObject* wheel = &car->transform().Find("Wheel")->gameObject();
    EXPECT_EQ(body->buddy.get(), wheel);
    EXPECT_EQ(body->peer.get(), wheel->GetComponent<Part>());
    EXPECT_EQ(wheel->GetComponent<Part>()->buddy.get(), car);
    EXPECT_EQ(body->hpSeenAtAwake, 5);
    EXPECT_TRUE(body->buddySeenAtAwake);
  }
  a->GetComponent<Part>()->hp = 99;
  EXPECT_EQ(b->GetComponent<Part>()->hp, 5);
}

TEST_F(Templates, ACopyIsDeepInsideAndSharesWhatLiesOutside) {
  auto* world = engine::GameObject::Create("World");
  auto* original = engine::GameObject::Create("Crate");
  auto* lid = engine::GameObject::Create("Lid");
  lid->transform().SetParent(&original->transform());
  original->transform().SetParent(&world->transform());
  world->transform().set_position({0, 5, 0});
  // Set after SetParent because the value is relative to World: (0, 5, 0) plus (1, 0, 0) is the
  // (1, 5, 0) expected of the copy.
  original->transform().set_localPosition({1, 0, 0});
  auto* crate = original->AddComponent<Part>();
  crate->hp = 3;
  crate->buddy = world;  // outside the copy
  crate->peer = lid->AddComponent<Part>();

  engine::GameObject* copy = engine::Instantiate(*original);
  ASSERT_NE(copy, nullptr);
  // The copy does not join the original's parent, yet it keeps the original's world position.
  EXPECT_EQ(copy->transform().parent(), nullptr);
  ExpectNear(copy->transform().position(), {1, 5, 0});  // where the original stands
  auto* copied = copy->GetComponent<Part>();
  EXPECT_EQ(copied->hp, 3);
  EXPECT_EQ(copied->buddy.get(), world);
  engine::Transform* copiedLid = copy->transform().Find("Lid");
  ASSERT_NE(copiedLid, nullptr);
  EXPECT_NE(copiedLid, &lid->transform());
  EXPECT_EQ(copied->peer.get(), copiedLid->gameObject().GetComponent<Part>());
  copied->hp = 10;
  EXPECT_EQ(crate->hp, 3);

  // The position is in world space even with a parent. Taken as local, it would end up at y = 12
  // under World, which stands at y = 5.
  engine::GameObject* placed = engine::Instantiate(*original, Vector3{7, 7, 7}, Quaternion::identity(),
                                                   &world->transform());
  EXPECT_EQ(placed->transform().parent(), &world->transform());
  ExpectNear(placed->transform().position(), {7, 7, 7});
}

TEST_F(Templates, MissingOrMalformedTemplatesGiveNothingAndLog) {
  res.Write("Prefabs/Broken.json", "{\"objects\": 3}");
  // An empty list is well formed, so the complaint expected here is about the absent root and not
  // about the list.
  res.Write("Prefabs/Empty.json", "{\"objects\": []}");
  res.Write("Prefabs/Two.json", R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B"}]})");
  LogCapture cap;
  EXPECT_FALSE(engine::Resources::LoadTemplate("Prefabs/Nope").valid());
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "no template 'Prefabs/Nope'"));
  EXPECT_FALSE(engine::Resources::LoadTemplate("Prefabs/Broken").valid());
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "template 'Prefabs/Broken'"));
  EXPECT_TRUE(cap.Contains("it has no \"objects\" list"));
  EXPECT_EQ(engine::Instantiate(engine::Template()), nullptr);
  EXPECT_EQ(engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/Empty")), nullptr);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "the template has no root object"));

  // A template has one root, and the first object without a parent takes that place. B is a second
  // root, so it is skipped with a warning and the load still succeeds.
  engine::GameObject* two = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/Two"));
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->name(), "A");
  EXPECT_EQ(engine::GameObject::Find("B"), nullptr);
  EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "'B' is left out"));
}

}  // namespace
