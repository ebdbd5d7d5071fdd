/*
 * Runs sphere and ray queries by letting the engine fill a shared fixed buffer, then copying the
 * entries that pass the filters into the caller's span. Each query kind has its own buffer, so a
 * ray query leaves the last sphere results in place. User data and flags live in companion
 * components, looked up or added on the object that carries the collider or body. The rest copies
 * poses, remembers the random seed with the current runtime, and logs audio sources before playing
 * them.
 */
#include "core/kit/PhysicsQueryEx.h"

#include <string>

#include "core/kit/ColliderEx.h"
#include "core/kit/RigidbodyEx.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeService.h"
#include "engine/system/RandomSource.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace Korvane {

using engine::Collider;
using engine::RaycastHit;
using engine::Ref;

namespace {

// Built on the first call and reused afterwards, so a query allocates no result storage of its
// own.
std::array<Ref<Collider>, PhysicsQueryEx::kBufferSize>& ColliderBuffer() {
  static std::array<Ref<Collider>, PhysicsQueryEx::kBufferSize> buffer;
  return buffer;
}

std::array<RaycastHit, PhysicsQueryEx::kBufferSize>& HitBuffer() {
  static std::array<RaycastHit, PhysicsQueryEx::kBufferSize> buffer;
  return buffer;
}

// The mask is compared as a whole value, not bit by bit: 3 matches its own case, while 0 or 4 lets
// nothing through. A null collider fails under every mask, kAll included.
bool ShapePasses(const Collider* c, int shapeMask) {
  if (!c) return false;
  switch (shapeMask) {
    case PhysicsQueryEx::kSolid: return !c->isTrigger();
    case PhysicsQueryEx::kTrigger: return c->isTrigger();
    case PhysicsQueryEx::kAll: return true;
    default: return false;
  }
}

// The original fails with an index error once the output is full; keep what fits and say so.
void ReportFull(const char* query, size_t size) {
  engine::Log::Error(std::string("PhysicsQueryEx.") + query + ": output of " +
                     std::to_string(size) + " entries is too short for the matches");
}

// Finds or adds the component, so even a getter may add one to the object. The lookup goes by
// object: two colliders on the same object share one ColliderEx, and with it their user data and
// flags.
template <class T>
T& Access(engine::Component* c) {
  engine::GameObject& go = c->gameObject();
  if (T* found = go.GetComponent<T>()) return *found;
  return *go.AddComponent<T>();
}

}  // namespace

const std::array<Ref<Collider>, PhysicsQueryEx::kBufferSize>& PhysicsQueryEx::resultsCollider() {
  return ColliderBuffer();
}

const std::array<RaycastHit, PhysicsQueryEx::kBufferSize>& PhysicsQueryEx::resultsRaycastHit() {
  return HitBuffer();
}

int PhysicsQueryEx::OverlapSphereMasking(std::span<Ref<Collider>> output, engine::Vector3 position,
                                         float radius, int layerMask, int shapeMask) {
  auto& buffer = ColliderBuffer();
  // Triggers are requested explicitly because ShapePasses sorts them out afterwards. Rejected
  // colliders therefore still take up places among the 128 buffer entries.
  int n = engine::Physics::OverlapSphereNonAlloc(position, radius, buffer, layerMask,
                                                 engine::QueryTriggerInteraction::Collide);
  // Tested after the query on purpose of order: a call without an output returns 0 but has still
  // refreshed what resultsCollider() exposes.
  if (output.data() == nullptr) return 0;
  size_t written = 0;
  for (int i = 0; i < n; ++i) {
    if (!ShapePasses(buffer[static_cast<size_t>(i)].get(), shapeMask)) continue;
    // Checked only once another match is in hand, so an exactly filled output logs nothing. With
    // room for 2, two matches return 2 silently; a third logs the error and the result is still 2.
    if (written == output.size()) {
      ReportFull("OverlapSphereMasking", output.size());
      break;
    }
    output[written++] = buffer[static_cast<size_t>(i)];
  }
  return static_cast<int>(written);
}

int PhysicsQueryEx::RaycastAllMasking(std::span<RaycastHit> output, engine::Vector3 origin,
                                      engine::Vector3 direction, float maxDistance, int layerMask,
                                      int shapeMask, bool insideOut) {
  auto& buffer = HitBuffer();
  int n = engine::Physics::RaycastNonAlloc(origin, direction, buffer, maxDistance, layerMask,
                                           engine::QueryTriggerInteraction::Collide);
  if (output.data() == nullptr) return 0;
  size_t written = 0;
  for (int i = 0; i < n; ++i) {
    const RaycastHit& hit = buffer[static_cast<size_t>(i)];
    if (!ShapePasses(hit.collider.get(), shapeMask)) continue;
    // Keeps surfaces that face the ray. For direction (0,0,1), a normal of (0,0,-1) gives -1 and
    // stays, while (0,0,1) gives 1 and is dropped. The negated test also drops a dot of 0 or NaN.
    // Only the sign counts, so the direction's length does not matter here.
    if (!insideOut && !(engine::Vector3::Dot(hit.normal, direction) < 0)) continue;
    if (written == output.size()) {
      ReportFull("RaycastAllMasking", output.size());
      break;
    }
    output[written++] = hit;
  }
  return static_cast<int>(written);
}

std::any PhysicsQueryEx::GetUserData(Collider* collider) {
  if (!collider) return {};
  return Access<ColliderEx>(collider).userData;
}

void PhysicsQueryEx::SetUserData(Collider* collider, std::any userData) {
  if (collider) Access<ColliderEx>(collider).userData = std::move(userData);
}

// Bodies use RigidbodyEx, so their data stays apart from that of a collider on the same object.
std::any PhysicsQueryEx::GetUserData(engine::Rigidbody* rigidbody) {
  if (!rigidbody) return {};
  return Access<RigidbodyEx>(rigidbody).userData;
}

void PhysicsQueryEx::SetUserData(engine::Rigidbody* rigidbody, std::any userData) {
  if (rigidbody) Access<RigidbodyEx>(rigidbody).userData = std::move(userData);
}

std::uint32_t PhysicsQueryEx::GetUserFlags(Collider* collider) {
  return collider ? Access<ColliderEx>(collider).userFlags : 0u;
}

void PhysicsQueryEx::SetUserFlags(Collider* collider, std::uint32_t userFlags) {
  if (collider) Access<ColliderEx>(collider).userFlags = userFlags;
}

void PhysicsQueryEx::GetPositionRotation(const engine::Transform& t, engine::Vector3& pos,
                                         engine::Quaternion& rot) {
  pos = t.position();
  rot = t.rotation();
}

void PhysicsQueryEx::SetPositionRotation(engine::Transform& t, engine::Vector3 pos,
                                         engine::Quaternion rot) {
  t.set_position(pos);
  t.set_rotation(rot);
}

void PhysicsQueryEx::GetLocalPositionRotation(const engine::Transform& t, engine::Vector3& localPos,
                                              engine::Quaternion& localRot) {
  localPos = t.localPosition();
  localRot = t.localRotation();
}

void PhysicsQueryEx::SetLocalPositionRotation(engine::Transform& t, engine::Vector3 localPos,
                                              engine::Quaternion localRot) {
  t.set_localPosition(localPos);
  t.set_localRotation(localRot);
}

void PhysicsQueryEx::SetLocalPositionNoNotify(engine::Transform& t, engine::Vector3 localPosition) {
  t.set_localPosition(localPosition);
}

void PhysicsQueryEx::SetLocalRotationNoNotify(engine::Transform& t,
                                              engine::Quaternion localRotation) {
  t.set_localRotation(localRotation);
}

// The local values are read before the parent changes and written back after it, so the world pose
// follows the new parent. A child at local (1,0,0) moved under an unrotated, unscaled parent at
// (10,0,0) ends at world (11,0,0).
void PhysicsQueryEx::SetParentKeepLocal(engine::Transform& t, engine::Transform* parentTransfrom) {
  engine::Vector3 pos = t.localPosition();
  engine::Vector3 euler = t.localEulerAngles();
  engine::Vector3 scale = t.localScale();
  t.SetParent(parentTransfrom, false);
  t.set_localPosition(pos);
  t.set_localEulerAngles(euler);
  t.set_localScale(scale);
}

namespace {

// The stored seed lives with the runtime (the process, in the game), as the generator does.
struct StoredRandomSeed : engine::RuntimeService {
  int seed = 0;
};

StoredRandomSeed* SeedSlot() {
  engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
  return runtime ? &runtime->Service<StoredRandomSeed>() : nullptr;
}

}  // namespace

// A result of 0 can mean no seed was set, a seed of 0, or no current runtime.
int PhysicsQueryEx::RandomSeed() {
  const StoredRandomSeed* slot = SeedSlot();
  return slot ? slot->seed : 0;
}

// The generator is seeded even without a runtime; only the remembered value needs one.
void PhysicsQueryEx::SetRandomSeed(int seed) {
  engine::Random::InitState(seed);
  if (StoredRandomSeed* slot = SeedSlot()) slot->seed = seed;
}

namespace {

// Doubles as the null guard: both PlayWithLog forms touch the source only after a true result.
bool LogPlay(engine::AudioSource* audioSource) {
  if (!audioSource) {
    engine::Log::Warning("AudioSource: none to play");
    return false;
  }
  engine::Log::Info("AudioSource: " + audioSource->gameObject().name());
  return true;
}

}  // namespace

void PhysicsQueryEx::PlayWithLog(engine::AudioSource* audioSource) {
  if (LogPlay(audioSource)) audioSource->Play();
}

void PhysicsQueryEx::PlayWithLog(engine::AudioSource* audioSource, std::uint64_t delay) {
  if (LogPlay(audioSource)) audioSource->Play(delay);
}

}  // namespace Korvane
