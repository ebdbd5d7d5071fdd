#pragma once
// The SDK's usage side: usage records, the user token, and the advert-funnel and supply-side
// reports. Each call is one synchronous Java call on the caller's (main) thread; nothing is
// caught here.
#include <string>
#include "engine/java/AndroidJavaClass.h"
#include "engine/java/AndroidJavaObject.h"
#include "sdk/Dictionary.h"

namespace Velmo {

class Usage {
 public:
  explicit Usage(const engine::AndroidJavaClass& core);

  // The user token as the SDK answers it: empty until the SDK has activated the user. It is a
  // credential: never log it.
  std::string getToken() const;
  void saveToken(const std::string& token) const;
  void activateToken() const;

  void record(const std::string& path) const;
  void record(const std::string& path, const Dictionary& value) const;
  void record(const std::string& path, const TextDictionary& value) const { record(path, FromTexts(value)); }
  void record(const std::string& path, const std::string& value) const;
  void recordByType(int type, const std::string& path, const Dictionary& value) const;
  void recordByType(int type, const std::string& path, const std::string& value) const;
  void recordForTessel(const std::string& path, const Dictionary& value) const;

  void recordADFeaturePv(int adSpace) const;
  void recordADShouldShow(int adSpace, const std::string& eventId) const;
  void recordADShouldShow(int adSpace, const Dictionary& values, const std::string& eventId) const;
  void recordADShouldShowUnique(int adSpace, const std::string& eventId) const;
  void recordADShouldShowUnique(int adSpace, const Dictionary& values, const std::string& eventId) const;
  void recordADLoadFail(int adSpace, const std::string& eventId) const;
  void recordADLoadFail(int adSpace, const Dictionary& values, const std::string& eventId) const;
  void recordADShown(int adSpace, const std::string& eventId, const std::string& placementId) const;
  void recordADShown(int adSpace, const Dictionary& values, const std::string& eventId,
                     const std::string& placementId) const;
  void recordADShownUnique(int adSpace, const std::string& eventId, const std::string& placementId) const;
  void recordADShownUnique(int adSpace, const Dictionary& values, const std::string& eventId,
                           const std::string& placementId) const;
  void recordADClose(int adSpace, const std::string& eventId, const std::string& placementId) const;
  void recordADClose(int adSpace, const Dictionary& values, const std::string& eventId,
                     const std::string& placementId) const;
  void recordADClick(int adSpace, const std::string& eventId, const std::string& placementId) const;
  void recordADClick(int adSpace, const Dictionary& values, const std::string& eventId,
                     const std::string& placementId) const;
  void send() const;

  // Send types 1 request, 2 fill, 3 ed, 4 click; any other sends nothing.
  void sspSend(int ad_space, int send_type, int ssp_id, const std::string& placement_id) const;
  void sendSSPRequest(int ad_space, int ssp_id, const std::string& placement_id) const;
  void sendSSPFill(int ad_space, int ssp_id, const std::string& placement_id) const;
  void sendSSPEd(int ad_space, int ssp_id, const std::string& placement_id) const;
  void sendSSPClick(int ad_space, int ssp_id, const std::string& placement_id) const;

 private:
  const engine::AndroidJavaClass& core_;
  engine::AndroidJavaObject mUsageManager;
  engine::AndroidJavaObject mOstrelManager;
  engine::AndroidJavaObject mTokenManager;
};

}  // namespace Velmo
