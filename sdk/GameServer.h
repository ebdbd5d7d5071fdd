#pragma once
// Tells the publisher's game server, as the SDK's user, that a game-level key action took
// place: every 120 s of game time from the advert front's start, and at each victory. The
// reply changes nothing; the attempt and its outcome are usage records. The request's URL
// carries the user token, so no log line shows the token's value.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/kit/MonoSingleton.h"
#include "engine/core/Routine.h"

// The request's constants; the server's address is a setting (PublisherSettings).
struct ServerDef {
  static std::string ServerAddress();
  static constexpr const char* UrlSendKeyEvent = "/dorvalist_v3/vantix_general/kandor_velt/set_ringtone_event";
  static constexpr const char* TokenKey = "_token";
  static constexpr const char* KeyActionGameLevel = "game_level";
  static constexpr int ResultCodeOK = 2000;
  static constexpr double TimeOut = 15;  // seconds
};

class GameServer : public Korvane::MonoSingleton<GameServer> {
 public:
  static constexpr float kKeyActionInterval = 120.0f;  // scaled game seconds
  // Called once, on the main thread, with the reply's "result" (success) or null.
  using DataCallback = std::function<void(bool success, const nlohmann::json& data)>;

  // Forever: waits 120 s of game time, then sends the key action. Runs on the object that
  // starts it (the advert front).
  static engine::Routine CoContinueSendKeyAction();
  void SendKeyAction();
  void HandleNormalRequest(const std::string& urlPath, DataCallback dataCallback, const std::vector<std::string>& urlParam);
  static std::string GetToken();
  // key=value pairs joined by '&', keys and values percent-encoded; a last key without a
  // value is dropped.
  static std::string ParseUrlGetParam(const std::vector<std::string>& arr);
  engine::Routine CoWebRequest(std::string url, std::string method, std::optional<nlohmann::json> postData,
                               DataCallback responseCallback);
  // The reply's "result" when it is JSON with "result_code" 2000 and a "result"; else nothing
  // (logged).
  static std::optional<nlohmann::json> CheckParseResponseData(const std::string& url, const std::string& strMsg,
                                                              std::int64_t sendRequestTime);
  void OnKeyActionResponse(bool success, const nlohmann::json& data);

  // The URL as logs show it: the token's value left out.
  static std::string Redacted(const std::string& url);
};
