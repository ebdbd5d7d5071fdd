/*
 * Folds hash codes, makes random identifiers, swaps byte order and forwards object destruction.
 * The three hash functions share one step, hash * 31 + element in unsigned arithmetic, so their
 * results can be mixed and stay order-sensitive. Nothing here keeps state between calls.
 */
#include "core/kit/RZUtilitiesExt.h"

#include <random>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Korvane {

// Unset elements are skipped, not hashed as 0: {1, unset, 2} gives 17 * 31 + 1 = 528, then 528 *
// 31 + 2 = 16370. An empty span gives 17.
int32_t RZUtilitiesExt::CombineHashCodes(std::span<const std::optional<int32_t>> hashCodes) {
  uint32_t hash = 17;
  for (const auto& code : hashCodes)
    if (code) hash = hash * 31u + static_cast<uint32_t>(*code);
  return static_cast<int32_t>(hash);
}

int32_t RZUtilitiesExt::AccumulateHash(int32_t subHash, int32_t hash) {
  return static_cast<int32_t>(static_cast<uint32_t>(hash) * 31u + static_cast<uint32_t>(subHash));
}

int32_t RZUtilitiesExt::CombineHashValues(int32_t hash1, int32_t hash2) {
  // 16337 is the seed carried through two steps, 17 * 31 * 31, so (1, 2) also gives 16370.
  return static_cast<int32_t>(static_cast<uint32_t>(hash1) * 31u + static_cast<uint32_t>(hash2) + 16337u);
}

std::string RZUtilitiesExt::GenerateUniqueID() {
  std::random_device source;
  uint8_t bytes[16];
  for (int i = 0; i < 16; i += 4) {
    uint32_t word = source();
    for (int k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 1
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(36);
  for (int i = 0; i < 16; ++i) {
    // Dashes go before bytes 4, 6, 8 and 10, since each byte yields two digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kHex[bytes[i] >> 4];
    id += kHex[bytes[i] & 0x0F];
  }
  return id;
}

bool RZUtilitiesExt::SwapEndian4Byte(std::span<uint8_t> bytes) {
  // A length of 10 gives 8, so two groups are swapped and 2 bytes remain; an empty span succeeds.
  size_t whole = bytes.size() / 4 * 4;
  for (size_t i = 0; i < whole; i += 4) {
    std::swap(bytes[i], bytes[i + 3]);
    std::swap(bytes[i + 1], bytes[i + 2]);
  }
  if (whole == bytes.size()) return true;
  engine::Log::Error("RZUtilities.SwapEndian4Byte: length " + std::to_string(bytes.size()) +
                     " is not a multiple of 4; the last " + std::to_string(bytes.size() - whole) +
                     " bytes were left as they are");
  return false;
}

void RZUtilitiesExt::SwapEndian4Byte(int32_t& value) {
  // Unsigned, so the right shifts bring in zeros instead of sign bits: 0x11223344 becomes
  // 0x44332211.
  uint32_t v = static_cast<uint32_t>(value);
  v = (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
  value = static_cast<int32_t>(v);
}

void RZUtilitiesExt::Destroy(engine::Object* obj) { engine::Destroy(obj); }

}  // namespace Korvane
