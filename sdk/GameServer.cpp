/*
 * Sends GET requests to the game server and hands the outcome to a callback as a success flag plus
 * JSON. SendKeyAction, called directly or by the endless timer routine, goes through
 * HandleNormalRequest, which refuses early without a token or an address and otherwise starts
 * CoWebRequest. That routine waits for the reply, has CheckParseResponseData judge it and calls
 * the callback. For a key action the outcome ends as a log line and a usage record.
 */
#include "sdk/GameServer.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/JsonText.h"
#include "engine/net/HttpClient.h"
#include "core/kit/TimeUtil.h"
#include "sdk/PublisherSettings.h"
#include "sdk/TLog.h"
#include "sdk/Velmo.h"

std::string ServerDef::ServerAddress() { return Korvane::PublisherSettings::GameServer(); }

namespace {
// Any reachability counts, as the game's network test has it.
bool NetworkReachable() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}
}  // namespace

engine::Routine GameServer::CoContinueSendKeyAction() {
  for (;;) {
    // The wait comes first, so nothing is sent at the start: the sends fall about 120 s and 240 s
    // into game time, and so on.
    co_await engine::WaitForSeconds{kKeyActionInterval};
    GameServer::Instance()->SendKeyAction();
  }
}

void GameServer::SendKeyAction() {
  engine::Log::Info("GameServer.SendKeyAction()");
  // Reachability is only recorded here; the request is tried either way.
  Korvane::TLog::Add("path_skelda", "network_available", "if", NetworkReachable() ? "1" : "0");
  HandleNormalRequest(ServerDef::UrlSendKeyEvent,
                      [](bool success, const nlohmann::json& data) {
                        // The reply comes later, so the instance is looked up again instead of
                        // capturing this; if there is none, the outcome is dropped.
                        if (GameServer* server = GameServer::Instance()) server->OnKeyActionResponse(success, data);
                      },
                      {"event_type", ServerDef::KeyActionGameLevel});
}

std::string GameServer::GetToken() { return Velmo::Velmo::Instance().Usage().getToken(); }

std::string GameServer::ParseUrlGetParam(const std::vector<std::string>& arr) {
  std::string out;
  // Steps through pairs: {a, b, c} gives a=b, since at i = 2 no value follows c.
  for (size_t i = 0; i + 1 < arr.size(); i += 2) {
    if (!out.empty()) out += '&';
    out += engine::UrlEncode(arr[i]) + "=" + engine::UrlEncode(arr[i + 1]);
  }
  return out;
}

std::string GameServer::Redacted(const std::string& url) {
  const std::string key = std::string(ServerDef::TokenKey) + "=";
  std::string out = url;
  for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + key.size())) {
    // A match counts only at the start of a parameter name: ?_token=T&x=1 becomes ?_token=&x=1,
    // while my_token=T is left as it is.
    if (at != 0 && out[at - 1] != '?' && out[at - 1] != '&') continue;
    const size_t start = at + key.size();
    const size_t end = out.find('&', start);
    out.erase(start, end == std::string::npos ? std::string::npos : end - start);
  }
  return out;
}

void GameServer::HandleNormalRequest(const std::string& urlPath, DataCallback dataCallback,
                                     const std::vector<std::string>& urlParam) {
  const std::string token = GetToken();
  // Without a token no request starts, and the callback runs before this method returns, so
  // callers must be ready for an immediate answer.
  if (token.empty()) {
    engine::Log::Error("[http] CoRequestData() Invalid token or udid, token: ");
    if (dataCallback) dataCallback(false, nlohmann::json(""));
    return;
  }
  const std::string address = ServerDef::ServerAddress();
  if (address.empty()) {
    engine::Log::Error("[http] CoRequestData() no game server address is set");
    if (dataCallback) dataCallback(false, nlohmann::json());
    return;
  }
  std::string url = address + urlPath + "?" + ParseUrlGetParam({ServerDef::TokenKey, token});
  if (!urlParam.empty()) url += "&" + ParseUrlGetParam(urlParam);
  StartRoutine(CoWebRequest(url, "GET", std::nullopt, std::move(dataCallback)));
}

// The arguments are taken by value because the routine suspends at co_await and outlives
// HandleNormalRequest, whose local url it is given; references would dangle.
engine::Routine GameServer::CoWebRequest(std::string url, std::string method, std::optional<nlohmann::json> postData,
                                         DataCallback responseCallback) {
  const std::string shown = Redacted(url);
  // A GET must have no body and any other method must have one: GET with data gives true == true,
  // POST without data gives false == false, and both are refused.
  if ((method == "GET") == postData.has_value()) {
    engine::Log::Error("[http] CoWebRequest() Invalid method with postData, url: " + shown);
    if (responseCallback) responseCallback(false, nlohmann::json());
    co_return;
  }
  engine::Log::Info("[http][" + method + "]: " + shown);
  std::optional<std::string> body;
  if (postData) {
    body = postData->dump();
    engine::Log::Info("Post Data: " + *body);
  }
  const std::int64_t sendRequestTime = Korvane::TimeUtil::GetNowTimestampS();
  auto request = engine::HttpClient::Current().Send(method, url, body, ServerDef::TimeOut);
  // A named awaiter: g++ 12 mishandles a temporary with captures in a co_await expression.
  engine::WaitUntil replied{[request] { return request->isDone(); }};
  co_await replied;

  const engine::HttpResponse& reply = request->response();
  std::optional<nlohmann::json> result;
  if (!reply.ok()) {
    std::string error = reply.error;
    // The error text may repeat the token, so each occurrence is removed. An empty token has to be
    // skipped: find would match it at once, erase nothing, and the loop would never end.
    if (const std::string token = GetToken(); !token.empty())
      for (size_t at; (at = error.find(token)) != std::string::npos;) error.erase(at, token.size());
    engine::Log::Error("[Http] Request Error, url: " + shown + ", Code: " + std::to_string(reply.statusCode) +
                       ", Error: " + error);
  } else {
    engine::Log::Info("[http] Response: " + reply.body + " \nFrom Url: " + shown);
    result = CheckParseResponseData(url, reply.body, sendRequestTime);
  }
  // Success follows the optional and not the JSON, so a reply whose result is null still reports
  // true, with null data.
  if (responseCallback) responseCallback(result.has_value(), result ? *result : nlohmann::json());
}

std::optional<nlohmann::json> GameServer::CheckParseResponseData(const std::string&, const std::string& strMsg,
                                                                 std::int64_t) {
  if (strMsg.empty()) {
    engine::Log::Error("[http][POST] No Response Data\n");
    return std::nullopt;
  }
  // Depth-limited: a hostile reply is refused rather than parsed without bound.
  nlohmann::json reply = engine::JsonText::Parse(strMsg).value_or(nlohmann::json());
  if (!reply.is_object()) {
    // Ends as a failure too, so the caller hears back exactly once.
    engine::Log::Error("[http][POST] Response is not a JSON object\n" + strMsg);
    return std::nullopt;
  }
  if (!reply.contains("result_code")) {
    engine::Log::Error("[http][POST] No 'result_code' info\n" + strMsg);
    return std::nullopt;
  }
  const nlohmann::json& code = reply["result_code"];
  // Only a JSON integer passes: 2000 sent as text or as 2000.0 is refused before the comparison.
  if (!code.is_number_integer() || code.get<std::int64_t>() != ServerDef::ResultCodeOK) {
    engine::Log::Error("[http][POST] Error! result_code: " + code.dump());
    return std::nullopt;
  }
  if (!reply.contains("result")) {
    engine::Log::Error("[http][POST] No 'result' info\n" + strMsg);
    return std::nullopt;
  }
  return reply["result"];
}

void GameServer::OnKeyActionResponse(bool success, const nlohmann::json&) {
  engine::Log::Info(std::string("GameServer.OnKeyActionResponse() success: ") + (success ? "True" : "False"));
  Korvane::TLog::Add("path_skelda", "key_behavior_request", "if", success ? "1" : "0");
}
