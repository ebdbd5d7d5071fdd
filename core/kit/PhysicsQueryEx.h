#pragma once
// Physics queries into shared fixed buffers with solid/trigger and facing filters, user data
// on colliders and bodies, and small pose helpers.

#include <any>
#include <array>
#include <cstdint>
#include <span>

#include "engine/core/Ref.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
}
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace Korvane {

class PhysicsQueryEx {
 public:
  static constexpr int kBufferSize = 128;
  // Shape masks: which colliders a query copies out.
  static constexpr int kSolid = 1, kTrigger = 2, kAll = 3;

  // Shared by every query; valid until the next one.
  static const std::array<engine::Ref<engine::Collider>, kBufferSize>& resultsCollider();
  static const std::array<engine::RaycastHit, kBufferSize>& resultsRaycastHit();

  // Colliders touching the sphere, filtered by shape mask, copied to `output` in query order.
  static int OverlapSphereMasking(std::span<engine::Ref<engine::Collider>> output,
                                  engine::Vector3 position, float radius, int layerMask,
                                  int shapeMask);
  // Hits along the ray, filtered by shape mask and, unless insideOut, by facing the ray.
  static int RaycastAllMasking(std::span<engine::RaycastHit> output, engine::Vector3 origin,
                               engine::Vector3 direction, float maxDistance, int layerMask,
                               int shapeMask, bool insideOut);

  static std::any GetUserData(engine::Collider* collider);
  static void SetUserData(engine::Collider* collider, std::any userData);
  static std::any GetUserData(engine::Rigidbody* rigidbody);
  static void SetUserData(engine::Rigidbody* rigidbody, std::any userData);
  static std::uint32_t GetUserFlags(engine::Collider* collider);
  static void SetUserFlags(engine::Collider* collider, std::uint32_t userFlags);

  static void GetPositionRotation(const engine::Transform& t, engine::Vector3& pos,
                                  engine::Quaternion& rot);
  static void SetPositionRotation(engine::Transform& t, engine::Vector3 pos, engine::Quaternion rot);
  static void GetLocalPositionRotation(const engine::Transform& t, engine::Vector3& localPos,
                                       engine::Quaternion& localRot);
  static void SetLocalPositionRotation(engine::Transform& t, engine::Vector3 localPos,
                                       engine::Quaternion localRot);
  static void SetLocalPositionNoNotify(engine::Transform& t, engine::Vector3 localPosition);
  static void SetLocalRotationNoNotify(engine::Transform& t, engine::Quaternion localRotation);
  // Re-parents keeping the local position, Euler angles and scale.
  static void SetParentKeepLocal(engine::Transform& t, engine::Transform* parentTransfrom);
  static bool ConsumeChangedBits(engine::Transform&, std::uint8_t) { return true; }
  // An animation's state rebuild; there is nothing to rebuild, so it answers true. It takes
  // the animation as the component it is.
  static bool RebuildStateForEverythingIncremental(const engine::Component*, int) { return true; }

  // The seed last given to the engine's random generator through this property (0 at start).
  static int RandomSeed();
  static void SetRandomSeed(int seed);

  // Logs "AudioSource: " and the source's object name, then plays the source (after the
  // delay, in samples at 44,100 Hz, for the second form). A missing source is logged.
  static void PlayWithLog(engine::AudioSource* audioSource);
  static void PlayWithLog(engine::AudioSource* audioSource, std::uint64_t delay);
};

}  // namespace Korvane
