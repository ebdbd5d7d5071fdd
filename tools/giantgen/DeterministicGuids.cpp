/*
 * Hashes a seed text into a 64-bit state and draws GUID texts from it, so the same seed and call
 * order give the same texts.
 */
#include "tools/giantgen/DeterministicGuids.h"

namespace giantgen {
namespace {

// Moves the state on in place, so each call returns the next number.
std::uint64_t SplitMix(std::uint64_t& s) {
  std::uint64_t z = (s += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

DeterministicGuids::DeterministicGuids(const std::string& seed) : state_(0xcbf29ce484222325ull) {
  for (unsigned char c : seed) state_ = (state_ ^ c) * 0x100000001b3ull;  // FNV-1a
}

std::string DeterministicGuids::Next() {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::uint64_t words[2] = {SplitMix(state_), SplitMix(state_)};
  std::string id;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
    // Takes each word's lowest four bits first; digits 16 to 31 come from the second word.
    int n = static_cast<int>((words[i / 16] >> (4 * (i % 16))) & 0xF);
    if (i == 12) n = 4;
    // Keeps two random bits: 13 gives 8 | 1 = 9.
    if (i == 16) n = 8 | (n & 3);
    id += kHex[n];
  }
  return id;
}

}  // namespace giantgen
