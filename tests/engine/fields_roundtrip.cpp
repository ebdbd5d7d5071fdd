// Authored fields: writing then reading gives the same values, references are remapped to
// the new objects, and bad values keep the code default with a log line naming where.

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneBuilder.h"
#include "engine/core/SceneDocument.h"
#include "engine/core/SceneWriter.h"
#include "engine/testing/LogCapture.h"
#include "scene_support.h"

namespace fieldstest {

// The values leave a gap between 0 and 3, so a number in a file is the enumerator's value and not
// its position: 3 reads as Angry.
enum class Mood { Calm = 0, Angry = 3 };
ENGINE_ENUM_NAMES(Mood, {Mood::Calm, "Calm"}, {Mood::Angry, "Angry"})
enum class Plain { A, B, C };

// A plain struct that is no component: a Serialize taking Fields is enough for it to nest in a
// component or in a vector. Its keys sit in an object of their own, and a bad value is reported by
// its path, such as 'spring.loops'.
struct Spring {
  float stiffness = 1;
  int loops = 0;
  void Serialize(engine::Fields& f) {
    f("stiffness", stiffness);
    f("loops", loops);
  }
};

// Holds one member for each kind of value under test. Several defaults are not zero (7, 1.5,
// "default", 0xff), so a kept default can be told apart from a value that was read as zero.
class AllFields : public engine::Component {
 public:
  int count = 7;
  long long big = 0;
  float speed = 1.5f;
  double precise = 0;
  bool flag = false;
  std::string label = "default";
  engine::Vector2 v2;
  engine::Vector3 v3;
  engine::Vector3Int cell;
  engine::Quaternion rot;
  engine::Color color = engine::Color::white();
  Mood mood = Mood::Calm;
  Plain plain = Plain::A;
  std::vector<int> ints;
  std::vector<bool> bools;
  std::vector<std::string> names;
  std::vector<engine::Vector3> points;
  engine::ResourceRef prefab;
  Spring spring;
  std::vector<Spring> springs;
  engine::Ref<engine::GameObject> target;
  engine::Ref<AllFields> peer;
  engine::Ref<engine::Transform> anchor;
  std::vector<engine::Ref<engine::GameObject>> targets;
  unsigned mask = 0xffu;
  float level = 1;  // behind set_level, which counts its calls
  // Left out of Serialize on purpose of the checks: a loaded copy starts at 0, so its count shows
  // just the setter calls made while loading.
  int levelSets = 0;

  void set_level(float v) {
    level = v;
    ++levelSets;
  }

  // The same list serves writing and reading, so a member and its key are tied together in one
  // place. A member not listed here is neither saved nor loaded.
  void Serialize(engine::Fields& f) override {
    f("count", count);
    f("big", big);
    f("speed", speed);
    f("precise", precise);
    f("flag", flag);
    f("label", label);
    f("v2", v2);
    f("v3", v3);
    f("cell", cell);
    f("rot", rot);
    f("color", color);
    f("mood", mood);
    f("plain", plain);
    f("ints", ints);
    f("bools", bools);
    f("names", names);
    f("points", points);
    f("prefab", prefab);
    f("spring", spring);
    f("springs", springs);
    f("target", target);
    f("peer", peer);
    f("anchor", anchor);
    f("targets", targets);
    f("mask", mask);
    // The member is what gets written and compared; the lambda is how a changed value is stored on
    // reading, so that set_level's side effect is not skipped.
    f("level", level, [this](float v) { set_level(v); });
  }
};
ENGINE_COMPONENT(AllFields);

}  // namespace fieldstest

namespace {

using engine::testing::LogCapture;
using fieldstest::AllFields;
using fieldstest::Mood;
using fieldstest::Plain;
using scenetest::SceneTest;

class FieldsTest : public SceneTest {};

// Goes the whole way from live objects to a document, to text, to a parsed document and to new
// objects. Passing through text means that number formatting and string escaping are tested along
// with the field code.
TEST_F(FieldsTest, WriteThenLoadGivesEqualValuesAndRemappedReferences) {
  auto* root = engine::GameObject::Create("Root");
  auto* child = engine::GameObject::Create("Child");
  child->transform().SetParent(&root->transform());
  auto* a = root->AddComponent<AllFields>();
  auto* b = child->AddComponent<AllFields>();
  a->count = -42;
  // Needs more than 32 bits, so a detour through int would lose it.
  a->big = 1LL << 40;
  a->speed = 0.1f;
  // Has no exact decimal form, so the text must carry enough digits to give back the identical
  // double; the check below uses plain equality.
  a->precise = 1.0 / 3.0;
  a->flag = true;
  // Non-ASCII bytes and quotes must survive JSON escaping in both directions.
  a->label = "héllo \"quoted\"";
  a->v2 = {1, 2};
  a->v3 = {3, 4, 5};
  a->cell = {-1, 0, 9};
  a->rot = engine::Quaternion::Euler(10, 20, 30);
  a->color = {0.25f, 0.5f, 0.75f, 0.125f};
  a->mood = Mood::Angry;
  a->plain = Plain::C;
  a->ints = {1, -2, 3};
  a->bools = {true, false, true};
  a->names = {"a", "", "c"};
  a->points = {{1, 1, 1}, {-2, 0, 0.5f}};
  a->prefab = {"Prefabs/Car"};
  a->spring = {9.5f, 2};
  a->springs = {{1, 1}, {2, 2}};
  a->target = child;
  a->peer = b;
  a->anchor = &child->transform();
  // The null entry must keep its place: dropping it would shorten the list to two and shift what
  // follows in longer lists.
  a->targets = {child, root, nullptr};
  // The two components refer to each other, so whichever is created first has a reference to one
  // that does not exist yet. Resolving references while each component is being read could not
  // satisfy both.
  b->peer = a;
  // This is 4294967280, above the largest 32-bit signed int, so it shows that unsigned values keep
  // their full range.
  a->mask = 0xfffffff0u;
  a->set_level(2);
  b->levelSets = 0;

  // Just the root is passed; the child is captured with it as part of its hierarchy, which is why
  // references to the child count as inside the file.
  engine::SceneDocument written = engine::SceneWriter::Capture({root}, "Test.json");
  auto parsed = engine::SceneDocument::Parse(written.Dump(), "Test.json");
  ASSERT_TRUE(parsed.document) << parsed.error;
  EXPECT_TRUE(parsed.warnings.empty());
  auto roots = engine::SceneBuilder::Build(runner.runtime(), *parsed.document, {});
  ASSERT_EQ(roots.size(), 1u);
  engine::GameObject* root2 = roots[0];
  // The originals are still alive beside the copies, so a reference that was not remapped would
  // still point at a valid object. Comparing pointers with the new objects is what reveals it.
  ASSERT_NE(root2, root);
  ASSERT_EQ(root2->transform().childCount(), 1);
  engine::GameObject* child2 = &root2->transform().GetChild(0)->gameObject();
  auto* a2 = root2->GetComponent<AllFields>();
  auto* b2 = child2->GetComponent<AllFields>();
  ASSERT_TRUE(a2 && b2);

  EXPECT_EQ(a2->count, a->count);
  EXPECT_EQ(a2->big, a->big);
  EXPECT_EQ(a2->speed, a->speed);
  EXPECT_EQ(a2->precise, a->precise);
  EXPECT_EQ(a2->flag, a->flag);
  EXPECT_EQ(a2->label, a->label);
  EXPECT_EQ(a2->v2, a->v2);
  EXPECT_EQ(a2->v3, a->v3);
  EXPECT_EQ(a2->cell, a->cell);
  EXPECT_EQ(a2->rot, a->rot);
  EXPECT_EQ(a2->color, a->color);
  EXPECT_EQ(a2->mood, a->mood);
  EXPECT_EQ(a2->plain, a->plain);
  EXPECT_EQ(a2->ints, a->ints);
  EXPECT_EQ(a2->bools, a->bools);
  EXPECT_EQ(a2->names, a->names);
  EXPECT_EQ(a2->points, a->points);
  EXPECT_EQ(a2->prefab, a->prefab);
  EXPECT_EQ(a2->spring.stiffness, 9.5f);
  EXPECT_EQ(a2->spring.loops, 2);
  ASSERT_EQ(a2->springs.size(), 2u);
  EXPECT_EQ(a2->springs[1].loops, 2);
  // References point into the new copy, not at the originals.
  EXPECT_EQ(a2->target.get(), child2);
  EXPECT_EQ(a2->peer.get(), b2);
  EXPECT_EQ(b2->peer.get(), a2);
  EXPECT_EQ(a2->anchor.get(), &child2->transform());
  ASSERT_EQ(a2->targets.size(), 3u);
  EXPECT_EQ(a2->targets[0].get(), child2);
  EXPECT_EQ(a2->targets[1].get(), root2);
  EXPECT_EQ(a2->targets[2].get(), nullptr);
  EXPECT_EQ(a2->mask, 0xfffffff0u);
  // The setter runs for a changed value only, and never while writing.
  EXPECT_EQ(a2->level, 2.0f);
  // The level went from the default 1 to the file's 2, which is one call. The original's own count
  // of 1 is not in the file and cannot be the source of this one.
  EXPECT_EQ(a2->levelSets, 1);
  EXPECT_EQ(b2->levelSets, 0) << "the file's value is the default";
  EXPECT_EQ(b->levelSets, 0);

  // Named enums are written by name, floats in their shortest form.
  auto fields = parsed.document->objects[0].components[0].fields;
  EXPECT_EQ(fields["mood"], "Angry");
  // Plain has no registered names, so it is written as its number: C is 2.
  EXPECT_EQ(fields["plain"], 2);
  // Widening the float to double before printing would give 0.10000000149011612 instead.
  EXPECT_EQ(fields["speed"].dump(), "0.1");
}

// Wraps the given fields in a scene with one object (id 1) and one component (id 2), then builds
// it. The argument must be a complete JSON object, because the parsed document is used right after
// the expectation. The path given to Parse is the one that warnings start with.
engine::GameObject* LoadOne(engine::Runtime& rt, const std::string& fieldsJson) {
  std::string text = R"({"objects": [{"id": 1, "name": "Holder", "components": [
      {"type": "AllFields", "id": 2, "fields": )" + fieldsJson + "}]}]}";
  auto parsed = engine::SceneDocument::Parse(text, "Scenes/Fields.json");
  EXPECT_TRUE(parsed.document) << parsed.error;
  auto roots = engine::SceneBuilder::Build(rt, *parsed.document, {});
  return roots.empty() ? nullptr : roots[0];
}

TEST_F(FieldsTest, MissingFieldsKeepCodeDefaultsAndAcceptedSpellingsRead) {
  // The object has id 1, so "target" names the object itself, while "peer" asks for a component by
  // the id of the object that holds it.
  auto* go = LoadOne(runner.runtime(),
                     R"({"mood": 3, "plain": "B", "count": 4.0, "color": [1, 0, 0],
                         "target": 1, "peer": 1, "prefab": null})");
  auto* c = go->GetComponent<AllFields>();
  EXPECT_EQ(c->speed, 1.5f);        // missing
  EXPECT_EQ(c->label, "default");   // missing
  EXPECT_EQ(c->mood, Mood::Angry);  // by number
  EXPECT_EQ(c->plain, Plain::A);    // names unknown for this enum: kept
  EXPECT_EQ(c->count, 4);           // an integral float
  EXPECT_EQ(c->color, (engine::Color{1, 0, 0, 1}));  // alpha left out
  EXPECT_EQ(c->target.get(), go);
  EXPECT_EQ(c->peer.get(), c);  // an object id for a component reference: its component
}

TEST_F(FieldsTest, WronglyTypedFieldsKeepDefaultsAndLogWhere) {
  struct Case {
    const char* fields;
    const char* field;
  };
  // The numeric rows probe the limits: 3.5 has a fraction, 1e20 is beyond the range of int, -1 is
  // below zero for an unsigned, and 4294967296 is 2^32, one more than a 32-bit mask can hold. Id
  // 99 belongs to nothing in the scene.
  const Case cases[] = {
      {R"({"count": "seven"})", "'count'"},
      {R"({"count": 3.5})", "'count'"},
      {R"({"count": 1e20})", "'count'"},
      {R"({"speed": true})", "'speed'"},
      {R"({"flag": 1})", "'flag'"},
      {R"({"label": 5})", "'label'"},
      {R"({"v3": [1, 2]})", "'v3'"},
      {R"({"rot": "identity"})", "'rot'"},
      {R"({"mood": "Sleepy"})", "'mood'"},
      {R"({"ints": {"a": 1}})", "'ints'"},
      {R"({"ints": [1, "x", 3]})", "'ints[1]'"},
      {R"({"spring": {"loops": "many"}})", "'spring.loops'"},
      {R"({"target": 99})", "'target'"},
      {R"({"target": "Holder"})", "'target'"},
      {R"({"mask": -1})", "'mask'"},
      {R"({"mask": 4294967296})", "'mask'"},
      {R"({"level": "high"})", "'level'"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps a warning from an earlier row from satisfying a later one.
    LogCapture cap;
    auto* go = LoadOne(runner.runtime(), c.fields);
    auto* comp = go->GetComponent<AllFields>();
    // The same defaults are checked for every row, so a bad value must neither change its own
    // field nor disturb these others.
    EXPECT_EQ(comp->count, 7) << c.fields;
    EXPECT_EQ(comp->speed, 1.5f) << c.fields;
    EXPECT_EQ(comp->label, "default") << c.fields;
    EXPECT_EQ(comp->mood, Mood::Calm) << c.fields;
    EXPECT_EQ(comp->spring.loops, 0) << c.fields;
    EXPECT_EQ(comp->target.get(), nullptr) << c.fields;
    EXPECT_EQ(comp->mask, 0xffu) << c.fields;
    // A rejected level must not reach the setter, not even with the default.
    EXPECT_EQ(comp->levelSets, 0) << c.fields;
    // The field text in the table includes its quotes, so the match covers the whole path:
    // 'ints[1]' names the element and not just the list.
    std::string where = std::string("Scenes/Fields.json: object 'Holder' component 'AllFields' field ") + c.field;
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, where)) << c.fields;
  }
}

// The holder alone is captured, so the target has no id in the document that a reference could
// use. The field becomes null, and the log names the object that was lost.
TEST_F(FieldsTest, AReferenceOutsideTheWrittenObjectsIsWrittenAsNoneAndLogged) {
  auto* outside = engine::GameObject::Create("Outside");
  auto* holder = engine::GameObject::Create("Holder");
  holder->AddComponent<AllFields>()->target = outside;
  LogCapture cap;
  auto doc = engine::SceneWriter::Capture({holder}, "Out.json");
  EXPECT_TRUE(doc.objects[0].components[0].fields["target"].is_null());
  EXPECT_TRUE(cap.Contains("refers to 'Outside' outside the file"));
}

}  // namespace
