#include "ads/VelmoTuCache.h"

#include "engine/core/Log.h"

void VelmoTuCache::Init() {
  engine::Log::Info("VelmoTuCache Init");
  isInit_ = true;
}
