// The first-person harness scene: projectiles fired through the physics at its generated giant
// break the blocks they hit, vanish on a wall, expire after 10 s; the body walks and looks.
#include <gtest/gtest.h>

#include "destruction/BlockDestructionChild.h"
#include "destruction/BlockDestructionHost.h"
#include "destruction/BlockDestructionParent.h"
#include "destruction/CameraMoveWithMouse.h"
#include "destruction/MyBasicFPC.h"
#include "destruction/ProjectileStats.h"
#include "destruction/ShootScript.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Runner.h"

using engine::GameObject;
using engine::Vector3;
using Quillmoor::Brakka::BlockDestructionChild;
using Quillmoor::Brakka::BlockDestructionParent;
using Quillmoor::Global::ProjectileStats;

namespace {

struct Harness {
  engine::testing::Runner runner;
  GameObject* player = nullptr;
  Quillmoor::Brakka::BlockDestructionHost* giant = nullptr;

  Harness() {
    engine::Application::SetResourcesPath(GIANTS_RESOURCES_DIR);
    engine::testing::LogCapture log;
    EXPECT_TRUE(engine::SceneManager::LoadScene("DestructionHarness").IsValid());
    runner.Frame();
    for (const engine::LogEntry& e : log.Entries()) EXPECT_EQ(e.level, engine::LogLevel::Info) << e.text;
    player = GameObject::Find("Player");
    giant = runner.runtime().FindObjectOfType<Quillmoor::Brakka::BlockDestructionHost>();
  }
  engine::InputState& input() { return runner.runtime().Service<engine::InputState>(); }
  std::vector<ProjectileStats*> Projectiles() { return runner.runtime().FindObjectsOfType<ProjectileStats>(); }

  // Turns the body to look at `target` and clicks once.
  void FireAt(Vector3 target) {
    player->transform().LookAt(target);
    input().PushMouseButton(0, true, {0, 0});
    runner.Frame();
    input().PushMouseButton(0, false, {0, 0});
    runner.Frame();
  }
  BlockDestructionParent* Part(const std::string& name) {
    for (const auto& piece : giant->Parents)
      if (piece && piece->name() == name) return dynamic_cast<BlockDestructionParent*>(piece.get());
    return nullptr;
  }
};

}  // namespace

TEST(DestructionHarness, ProjectilesBreakTheBlocksTheyHit) {
  Harness h;
  ASSERT_NE(h.player, nullptr);
  ASSERT_NE(h.giant, nullptr);
  ASSERT_TRUE(h.giant->Valid);
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked) << "the walking body locks the pointer";

  // The front block of the body at chest height, nearest to the player: nothing stands before it.
  BlockDestructionParent* body = h.giant->SelfParent();  // the root part, on the giant's own object
  ASSERT_NE(body, nullptr);
  BlockDestructionChild* target = nullptr;
  for (BlockDestructionChild* b : h.runner.runtime().FindObjectsOfType<BlockDestructionChild>()) {
    const Vector3 p = b->transform().position();
    if (b->transform().parent()->name() != "Body" || p.y < 11 || p.y > 14 || std::fabs(p.x) > 1.5f) continue;
    if (!target || p.z < target->transform().position().z) target = b;
  }
  ASSERT_NE(target, nullptr);
  // Close enough that the projectile's drop under gravity stays inside the block.
  const Vector3 aim = target->transform().position();
  h.player->transform().set_position(aim + Vector3{0, 0.25f, -8});
  h.FireAt(aim + Vector3{0, 0.25f, 0});
  ASSERT_EQ(h.Projectiles().size(), 1u);
  EXPECT_GT(h.Projectiles()[0]->GetComponent<engine::Rigidbody>()->velocity().Magnitude(), 40.0f);
  ASSERT_TRUE(h.runner.RunUntil([&] { return h.Projectiles().empty(); }, 2.0));
  EXPECT_TRUE(target->Destroyed) << "the block hit first breaks";

  // More shots at the same spot dig through the body, block after block.
  int standing = 0, weak = 0;
  body->GetUndestroyedChildBlockCount(standing, weak);
  for (int shot = 0; shot < 5; ++shot) {
    h.runner.Frames(60);  // the broken block drops out of the way
    h.FireAt(aim + Vector3{0, 0.25f, 0});
    ASSERT_TRUE(h.runner.RunUntil([&] { return h.Projectiles().empty(); }, 2.0));
  }
  int after = 0;
  body->GetUndestroyedChildBlockCount(after, weak);
  EXPECT_LE(after, standing - 2);
}

TEST(DestructionHarness, AProjectileVanishesOnAWallAndExpiresInTheAir) {
  Harness h;
  GameObject* wall = GameObject::Find("Wall");
  ASSERT_NE(wall, nullptr);
  int blocks = h.giant->InitBlockChildCount();
  h.FireAt(wall->transform().position());
  ASSERT_TRUE(h.runner.RunUntil([&] { return h.Projectiles().empty(); }, 2.0)) << "gone at the wall";
  int standing = 0;
  for (const auto& piece : h.giant->Parents) standing += piece->GetBlockCount();
  EXPECT_EQ(standing, blocks);

  h.FireAt(h.player->transform().position() + Vector3{0, 30, -5});  // up and away
  h.runner.Frames(9 * 60);
  EXPECT_EQ(h.Projectiles().size(), 1u) << "still flying after 9 s";
  h.runner.Frames(70);
  EXPECT_TRUE(h.Projectiles().empty()) << "destroyed 10 s after it was fired";
}

TEST(DestructionHarness, TheBodyWalksWithTheKeysAndLooksWithTheMouse) {
  Harness h;
  engine::Transform& t = h.player->transform();
  t.LookAt(t.position() + Vector3{0, 0, 1});
  const Vector3 start = t.position();
  h.input().PushKey(engine::KeyCode::W, true);
  h.input().PushKey(engine::KeyCode::S, true);
  h.runner.Frames(30);
  EXPECT_NEAR((t.position() - start).Magnitude(), 0.0f, 1e-4f) << "W and S together cancel";
  h.input().PushKey(engine::KeyCode::S, false);
  h.runner.Frames(31);  // the release takes effect in the first of these frames
  const float speed = h.player->GetComponent<Quillmoor::Global::MyBasicFPC>()->XSpeed;
  EXPECT_NEAR(t.position().z - start.z, 30 * speed, speed * 1.5f) << "a fixed step per frame";
  h.input().PushKey(engine::KeyCode::W, false);

  h.input().PushMouseMotion({40, 20});
  h.runner.Frame();
  const Vector3 e = t.localEulerAngles();
  EXPECT_GT(e.y, 1.0f) << "turned right";
  EXPECT_GT(e.x, 180.0f) << "looked up";
  EXPECT_NEAR(std::fmod(e.z + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f) << "no roll";
}
