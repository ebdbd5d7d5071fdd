#include "sdk/Velmo.h"

namespace Velmo {

Velmo& Velmo::Instance() {
  static Velmo root;
  return root;
}

Velmo::Velmo() : dastra_(kCoreClass), usage_(dastra_) {}

Usage::Usage(const engine::AndroidJavaClass& core)
    : core_(core),
      mUsageManager(core.CallStatic<engine::AndroidJavaObject>("modules").Call<engine::AndroidJavaObject>("usage")),
      mOstrelManager(core.CallStatic<engine::AndroidJavaObject>("modules").Call<engine::AndroidJavaObject>("ostrel")),
      mTokenManager(engine::AndroidJavaObject::New("com.wenfold.business.func.ossia.pelm.TokenProvider")) {}

std::string Usage::getToken() const { return core_.CallStatic<std::string>("getToken"); }

void Usage::record(const std::string& path) const { mUsageManager.Call("record", path); }

}  // namespace Velmo
