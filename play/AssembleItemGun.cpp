/*
 * Aims a barrel at the midpoint of the current tank target and fires bullets at a steady interval.
 * DoLoadBullet stores the template, fires the first bullet at once and takes the interval from it;
 * Update then spawns the rest until FinishShoot clears the template and the flag. Aiming goes on
 * whether or not the gun is shooting.
 */
#include "play/AssembleItemGun.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/math/Quaternion.h"
#include "play/Bullet.h"
#include "play/CarSettings.h"
#include "play/GameLogic.h"
#include "play/GamePlayLogic.h"
#include "play/TankTarget.h"

ENGINE_COMPONENT(AssembleItemGun);

void AssembleItemGun::Serialize(engine::Fields& f) {
  AssembleItemBase::Serialize(f);
  f("BarrelRotateAnchor", BarrelRotateAnchor);
  f("BarrelTrans", BarrelTrans);
  f("BulletSpawnPos", BulletSpawnPos);
}

void AssembleItemGun::EnableItem(bool enable) {
  AssembleItemBase::EnableItem(enable);
  // Without this, a hidden gun would still count as loaded and resume firing when shown again.
  if (!enable) FinishShoot();
}

void AssembleItemGun::FinishShoot() {
  bulletTemplate = {};
  isShooting = false;
}

void AssembleItemGun::DoLoadBullet(const engine::ResourceRef& bullet) {
  if (!bullet) {
    engine::Log::Warning("AssembleItemGun: a bullet pickup without a bullet template; the gun stays idle");
    return;
  }
  bulletTemplate = bullet;
  Bullet* first = DoSpawnBullet();
  if (!first) {
    bulletTemplate = {};
    return;
  }
  // The interval is read from the spawned bullet, so the first shot has to succeed before shooting
  // can start.
  bulletSpawnInterval = first->SpawnInterval;
  isShooting = true;
  timeShootStart = lastTimeBulletSpawn = CarSettings::Now();
}

Bullet* AssembleItemGun::DoSpawnBullet() {
  engine::Template t = engine::Resources::LoadTemplate(bulletTemplate);
  if (!t) return nullptr;
  GameLogic* logic = GameLogic::Instance();
  engine::Transform* root = logic ? logic->MiscRoot.get() : nullptr;
  engine::GameObject* object = engine::Instantiate(t, root);
  if (!object) return nullptr;
  Bullet* bullet = object->GetComponent<Bullet>();
  if (!bullet) {
    engine::Log::Warning("AssembleItemGun: template '" + bulletTemplate.path + "' has no Bullet");
    // The instance already exists in the scene, so it is removed rather than left behind as a
    // stray object.
    engine::Destroy(object);
    return nullptr;
  }
  engine::Transform& from = BulletSpawnPos ? *BulletSpawnPos : transform();
  bullet->Init(from.position(), from.forward());
  return bullet;
}

void AssembleItemGun::UpdateBulletSpawnProcess(float nowTime) {
  if (nowTime - lastTimeBulletSpawn < bulletSpawnInterval) return;
  DoSpawnBullet();
  // Restarts from the current time, so lateness is not made up: with an interval of 0.5, a shot at
  // 0.52 puts the next at 1.02 or later.
  lastTimeBulletSpawn = nowTime;
}

void AssembleItemGun::Update() {
  Korvane::GamePlayLogic* play = Korvane::GamePlayLogic::Instance();
  TankTarget* target = play ? play->TankTargetShot.get() : nullptr;
  if (target && target->Point0 && target->Point1 && BarrelRotateAnchor && BarrelTrans) {
    const engine::Vector3 mid = (target->Point0->position() + target->Point1->position()) * 0.5f;
    const engine::Vector3 barrel = BarrelTrans->position();
    // x stays 0, so the barrel only tilts in the world's y-z plane and ignores sideways distance.
    // The length test below skips directions too short to give a rotation.
    const engine::Vector3 dir{0, mid.y - barrel.y, mid.z - barrel.z};
    if (dir.SqrMagnitude() > 1e-8f) BarrelRotateAnchor->set_rotation(engine::Quaternion::LookRotation(dir));
  }
  if (isShooting) UpdateBulletSpawnProcess(CarSettings::Now());
}
