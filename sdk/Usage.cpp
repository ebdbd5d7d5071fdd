/*
 * Forwards usage, token and advert reports to Java objects by method name and keeps no records of
 * its own. The constructor obtains two managers from the core class and creates a token provider;
 * later calls reuse them. Record calls go to mUsageManager, with a Dictionary first turned into a
 * java.util.HashMap, while the SSP reports go to mOstrelManager. Reading and saving the token are
 * static calls on the core class. Method names and argument order must match the Java side,
 * because the C++ compiler cannot check them.
 */
#include "sdk/Usage.h"

#include "engine/core/Log.h"
#include "sdk/Utility.h"

namespace Velmo {

namespace {
// Calls the static modules() on the core class, then the method called name on the object it
// returns, so "usage" ends up as modules().usage().
engine::AndroidJavaObject Module(const engine::AndroidJavaClass& core, const char* name) {
  return core.CallStatic<engine::AndroidJavaObject>("modules").Call<engine::AndroidJavaObject>(name);
}
}  // namespace

// core is kept by reference and must outlive this object. Velmo arranges that by declaring dastra_
// before usage_, as members are destroyed in reverse order. The managers are fetched right here,
// so core must already be usable.
Usage::Usage(const engine::AndroidJavaClass& core)
    : core_(core),
      mUsageManager(Module(core, "usage")),
      mOstrelManager(Module(core, "ostrel")),
      mTokenManager(engine::AndroidJavaObject::New("com.wenfold.business.func.ossia.pelm.TokenProvider")) {}

std::string Usage::getToken() const { return core_.CallStatic<std::string>("getToken"); }

void Usage::saveToken(const std::string& token) const { core_.CallStatic("setToken", token); }

void Usage::activateToken() const {
  engine::Log::Info("============ activateToken");
  engine::AndroidJavaObject app = core_.CallStatic<engine::AndroidJavaObject>("app");
  // The check takes the application object, which the core class supplies. Its bool answer is
  // dropped, so the caller gets no result from this method and has to read the token with
  // getToken.
  mTokenManager.Call<bool>("checkToken", app);
}

void Usage::record(const std::string& path) const { mUsageManager.Call("record", path); }

// The values travel in a new HashMap, so entries the caller later adds to or removes from its
// dictionary do not reach the record.
void Usage::record(const std::string& path, const Dictionary& value) const {
  mUsageManager.Call("record", path, Utility::Dictionary2Map(value));
}

void Usage::record(const std::string& path, const std::string& value) const {
  mUsageManager.Call("record", path, value);
}

void Usage::recordByType(int type, const std::string& path, const Dictionary& value) const {
  mUsageManager.Call("recordByType", type, path, Utility::Dictionary2Map(value));
}

void Usage::recordByType(int type, const std::string& path, const std::string& value) const {
  mUsageManager.Call("recordByType", type, path, value);
}

void Usage::recordForTessel(const std::string& path, const Dictionary& value) const {
  mUsageManager.Call("recordForTessel", path, Utility::Dictionary2Map(value));
}

void Usage::recordADFeaturePv(int adSpace) const { mUsageManager.Call("recordADFeaturePv", adSpace); }

void Usage::recordADShouldShow(int adSpace, const std::string& eventId) const {
  mUsageManager.Call("recordADShouldShow", adSpace, eventId);
}
// The map sits between the advert space and the event id; the other advert reports with values
// keep that order.
void Usage::recordADShouldShow(int adSpace, const Dictionary& values, const std::string& eventId) const {
  mUsageManager.Call("recordADShouldShow", adSpace, Utility::Dictionary2Map(values), eventId);
}
void Usage::recordADShouldShowUnique(int adSpace, const std::string& eventId) const {
  mUsageManager.Call("recordADShouldShowUnique", adSpace, eventId);
}
void Usage::recordADShouldShowUnique(int adSpace, const Dictionary& values, const std::string& eventId) const {
  mUsageManager.Call("recordADShouldShowUnique", adSpace, Utility::Dictionary2Map(values), eventId);
}
void Usage::recordADLoadFail(int adSpace, const std::string& eventId) const {
  mUsageManager.Call("recordADLoadFail", adSpace, eventId);
}
void Usage::recordADLoadFail(int adSpace, const Dictionary& values, const std::string& eventId) const {
  mUsageManager.Call("recordADLoadFail", adSpace, Utility::Dictionary2Map(values), eventId);
}
// Shown, close and click reports carry a placement id after the event id. Both are strings, so
// swapping them would still compile.
void Usage::recordADShown(int adSpace, const std::string& eventId, const std::string& placementId) const {
  mUsageManager.Call("recordADShown", adSpace, eventId, placementId);
}
void Usage::recordADShown(int adSpace, const Dictionary& values, const std::string& eventId,
                          const std::string& placementId) const {
  mUsageManager.Call("recordADShown", adSpace, Utility::Dictionary2Map(values), eventId, placementId);
}
void Usage::recordADShownUnique(int adSpace, const std::string& eventId, const std::string& placementId) const {
  mUsageManager.Call("recordADShownUnique", adSpace, eventId, placementId);
}
void Usage::recordADShownUnique(int adSpace, const Dictionary& values, const std::string& eventId,
                                const std::string& placementId) const {
  mUsageManager.Call("recordADShownUnique", adSpace, Utility::Dictionary2Map(values), eventId, placementId);
}
void Usage::recordADClose(int adSpace, const std::string& eventId, const std::string& placementId) const {
  mUsageManager.Call("recordADClose", adSpace, eventId, placementId);
}
void Usage::recordADClose(int adSpace, const Dictionary& values, const std::string& eventId,
                          const std::string& placementId) const {
  mUsageManager.Call("recordADClose", adSpace, Utility::Dictionary2Map(values), eventId, placementId);
}
void Usage::recordADClick(int adSpace, const std::string& eventId, const std::string& placementId) const {
  mUsageManager.Call("recordADClick", adSpace, eventId, placementId);
}
void Usage::recordADClick(int adSpace, const Dictionary& values, const std::string& eventId,
                          const std::string& placementId) const {
  mUsageManager.Call("recordADClick", adSpace, Utility::Dictionary2Map(values), eventId, placementId);
}

void Usage::send() const { mUsageManager.Call("send"); }

// Picks one report by send_type: type 2 with ad_space 5 and ssp_id 9 calls sendSSPFill(5, 9, ...),
// which reaches Java as (9, 5, ...). Both numbers are int, so the compiler would not notice an
// exchange.
void Usage::sspSend(int ad_space, int send_type, int ssp_id, const std::string& placement_id) const {
  switch (send_type) {
    case 1: sendSSPRequest(ad_space, ssp_id, placement_id); break;
    case 2: sendSSPFill(ad_space, ssp_id, placement_id); break;
    case 3: sendSSPEd(ad_space, ssp_id, placement_id); break;
    case 4: sendSSPClick(ad_space, ssp_id, placement_id); break;
    // A type outside 1 to 4 is dropped without a log line or an error.
    default: break;
  }
}

// The material manager takes the SSP id first.
void Usage::sendSSPRequest(int ad_space, int ssp_id, const std::string& placement_id) const {
  mOstrelManager.Call("sendSSPRequest", ssp_id, ad_space, placement_id);
}
void Usage::sendSSPFill(int ad_space, int ssp_id, const std::string& placement_id) const {
  mOstrelManager.Call("sendSSPFill", ssp_id, ad_space, placement_id);
}
void Usage::sendSSPEd(int ad_space, int ssp_id, const std::string& placement_id) const {
  mOstrelManager.Call("sendSSPEd", ssp_id, ad_space, placement_id);
}
void Usage::sendSSPClick(int ad_space, int ssp_id, const std::string& placement_id) const {
  mOstrelManager.Call("sendSSPClick", ssp_id, ad_space, placement_id);
}

}  // namespace Velmo
