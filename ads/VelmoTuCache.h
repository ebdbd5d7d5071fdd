#pragma once
// The advert-unit preload cache: started by the launch sequence right after the advert front.
#include "core/kit/MonoSingleton.h"

class VelmoTuCache : public Korvane::MonoSingleton<VelmoTuCache> {
 public:
  void Init();
  bool IsInit() const { return isInit_; }

 private:
  bool isInit_ = false;
};
