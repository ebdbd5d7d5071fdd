/*
 * One function-local static, created on first use, serves every caller.
 */
#include "destruction/LevelServices.h"

namespace Quillmoor::Brakka {

LevelServices& LevelServices::Current() {
  static LevelServices level;
  return level;
}

}  // namespace Quillmoor::Brakka
