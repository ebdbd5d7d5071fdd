#pragma once
// A gun on the car's roof: aims at the level's aim marker and, once a bullet pickup loaded it,
// fires on real time at the bullet's own interval.

#include "engine/core/Ref.h"
#include "engine/core/ResourceRef.h"
#include "play/AssembleItemBase.h"

class Bullet;

class AssembleItemGun : public AssembleItemBase {
 public:
  engine::Ref<engine::Transform> BarrelRotateAnchor;
  engine::Ref<engine::Transform> BarrelTrans;
  engine::Ref<engine::Transform> BulletSpawnPos;

  engine::ResourceRef bulletTemplate;
  float bulletSpawnInterval = 0;
  float timeShootStart = 0;
  float lastTimeBulletSpawn = 0;
  bool isShooting = false;

  void DoLoadBullet(const engine::ResourceRef& bulletTemplate);
  void StartShoot(const engine::ResourceRef& bulletTemplate) { DoLoadBullet(bulletTemplate); }
  void FinishShoot();
  void DisableFunction() override { FinishShoot(); }
  void EnableItem(bool enable) override;
  // A new bullet from the loaded template, or null.
  Bullet* DoSpawnBullet();
  void UpdateBulletSpawnProcess(float nowTime);

  void Serialize(engine::Fields& f) override;
  void Update() override;
};
