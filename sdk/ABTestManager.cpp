#include "sdk/ABTestManager.h"

#include "sdk/Velmo.h"

namespace mainland {

void ABTestManager::Init() {
  for (const char* preset : {"DIV_PRESET_1", "DIV_PRESET_2", "DIV_PRESET_3", "DIV_PRESET_4", "DIV_PRESET_5"})
    Velmo::Velmo::Instance().abtest().triggerDiversion(preset);
}

}  // namespace mainland
