/*
 * Gives a block piece its saved fields, a random ID on request, and a routine that removes its
 * object once its body has come to rest.
 */
#include "destruction/BlockDestructionBase.h"

#include <random>

#include "destruction/BlockDestructionHost.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace Quillmoor::Brakka {

const std::string& BlockDestructionBase::GenerateID() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::mt19937_64 random(device() ^ (static_cast<std::uint64_t>(device()) << 32));
  std::uniform_int_distribution<int> nibble(0, 15);
  std::string id;
  id.reserve(36);
  // 32 hex digits and four hyphens make the 36 characters reserved above.
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    int n = nibble(random);
    if (i == 12) n = 4;                  // version 4: random
    // Keeps the low two bits and sets the top one, so the digit is 8, 9, a or b.
    if (i == 16) n = 8 | (n & 3);        // RFC 4122 variant
    id += kHex[n];
  }
  ID = std::move(id);
  return ID;
}

void BlockDestructionBase::Serialize(engine::Fields& f) {
  f("Destructible", Destructible);
  f("DestroyOnSleep", DestroyOnSleep);
  f("HostContainer", HostContainer);
  f("ID", ID);
}

engine::Routine BlockDestructionBase::WaitUntillSleep() {
  if (engine::Rigidbody* body = rigidbodyRef.get()) {
    // The wait may outlast the body, so the condition holds a reference it can test and also ends
    // when the body is gone. Without a body the object is destroyed at once.
    engine::Ref<engine::Rigidbody> watched(body);
    // A named awaiter: g++ 12 destroys a braced temporary's captures twice after the resume.
    engine::WaitUntil asleep{[watched] { return !watched || watched->IsSleeping(); }};
    co_await asleep;
  }
  engine::Destroy(&gameObject());
}

}  // namespace Quillmoor::Brakka
