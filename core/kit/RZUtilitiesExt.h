#pragma once
// The studio's hash, identifier, byte-order and enumerator helpers, and the engine's destroy.
// Hashes wrap like 32-bit signed arithmetic (computed unsigned, so no overflow is undefined).

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {
class Object;
}

namespace Korvane {

class RZUtilitiesExt {
 public:
  RZUtilitiesExt() = delete;

  // 17, then hash * 31 + element for each element that is set.
  static int32_t CombineHashCodes(std::span<const std::optional<int32_t>> hashCodes);
  static int32_t AccumulateHash(int32_t subHash, int32_t hash);
  // Equals CombineHashCodes of two elements with these hash codes.
  static int32_t CombineHashValues(int32_t hash1, int32_t hash2);

  // A random GUID: 32 lower-case hex digits grouped 8-4-4-4-12.
  static std::string GenerateUniqueID();

  // Reverses each complete group of four bytes from index 0. Trailing bytes of a length that
  // is not a multiple of four are left alone, logged, and answered false.
  static bool SwapEndian4Byte(std::span<uint8_t> bytes);
  static void SwapEndian4Byte(int32_t& value);

  static void Destroy(engine::Object* obj);

  // Advances an enumerator held by a nullable owner (unique_ptr, shared_ptr, optional) and
  // clears the owner once the enumerator reports its end.
  template <class Holder>
  static void MoveNext(Holder& enumerator) {
    if (enumerator && !enumerator->MoveNext()) enumerator.reset();
  }
};

}  // namespace Korvane
