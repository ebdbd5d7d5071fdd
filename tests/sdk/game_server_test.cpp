// The game-server request against a loopback HTTPS server: its URL, its replies, its usage
// records, and the token kept out of every log line.
#include <gtest/gtest.h>

#include "SdkTestSupport.h"
#include "ads/AdManager.h"
#include "engine/LoopbackHttpsServer.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/LogCapture.h"
#include "sdk/GameServer.h"
#include "sdk/Velmo.h"

namespace {

// Sends requests through the engine's HTTP client to a local HTTPS server, then checks the URL
// that arrived, the verdict given to the callback, and the usage records and log lines. The server
// handler runs on a server thread, where it stores each target and answers with the current reply,
// both under one mutex. A test that sends a request calls Finish() to run frames until the answer
// has been handled, and only then looks at the outcome. The token is fetched once in the
// constructor so that tests can search for it.
constexpr const char* kPath = "/dorvalist_v3/vantix_general/kandor_velt/set_ringtone_event";

class GameServerTest : public ::testing::Test, public sdktest::SdkWorld {
 protected:
  GameServerTest() {
    server.routes().Get(kPath, [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      // The target is the raw path and query as sent, still percent-encoded, so tests can compare
      // the exact order and encoding.
      targets.push_back(req.target);
      res.set_content(reply, "application/json");
    });
    // No public authority signed the loopback server's certificate, so the client must be given it
    // before the first request or the TLS handshake would fail.
    engine::HttpClient::Current().SetCertificateAuthoritiesForTesting(server.certificatePem());
    Korvane::PublisherSettings::SetGameServer(server.base());
    token = Velmo::Velmo::Instance().Usage().getToken();
  }
  // Takes the lock because the handler reads the reply on a server thread. The new body stays in
  // force for later requests until it is changed again.
  void Reply(std::string body) {
    std::lock_guard lock(mutex);
    reply = std::move(body);
  }
  // Runs frames until the request's reply has been handled on the main thread.
  bool Finish() {
    for (int i = 0; i < 100; ++i) {
      // A transfer that does not end within the wait makes the whole call fail at once instead of
      // trying the remaining rounds.
      if (!engine::HttpClient::Current().WaitIdle(30)) return false;
      runner.Frame();
      // Success needs at least three frames (i is 2), even with nothing in flight, so that work
      // queued for the main thread gets frames to run in.
      if (engine::HttpClient::Current().InFlight() == 0 && i > 1) return true;
    }
    return false;
  }
  std::vector<std::string> Ifs(const std::string& event) {
    std::vector<std::string> out;
    for (const auto& r : sdktest::RecordsOf("path_skelda"))
      if (r.values.at("event") == event) out.push_back(r.values.at("if"));
    return out;
  }

  nettest::LoopbackHttpsServer server;
  std::mutex mutex;
  std::vector<std::string> targets;
  std::string reply = R"({"result_code":2000,"result":{}})";
  std::string token;
};

TEST_F(GameServerTest, TheKeyActionCarriesTheTokenFirstThenTheEventAndSucceeds) {
  engine::testing::LogCapture log;
  GameServer::Instance()->SendKeyAction();
  ASSERT_TRUE(Finish());
  ASSERT_EQ(targets.size(), 1u);
  // Comparing the whole target also proves that no further parameter is sent and that the token
  // comes first.
  EXPECT_EQ(targets[0], std::string(kPath) + "?_token=" + token + "&event_type=game_level");
  EXPECT_EQ(Ifs("network_available"), std::vector<std::string>{"1"});
  EXPECT_EQ(Ifs("key_behavior_request"), std::vector<std::string>{"1"});
  EXPECT_TRUE(log.Contains("GameServer.OnKeyActionResponse() success: True"));
  EXPECT_TRUE(log.Contains("[http][GET]: " + server.base() + kPath + "?_token=&event_type=game_level"));
  for (const auto& line : log.Texts()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_F(GameServerTest, RepliesWithoutSuccessRecordAFailureOnce) {
  struct Case {
    const char* body;
    const char* logged;
  };
  // Success needs both a result_code of 2000 and a result: the first case has the right code and
  // still fails. The others stop at a different code, a missing code, a body that is not JSON and
  // an empty body.
  for (const Case& c : {Case{R"({"result_code":2000})", "[http][POST] No 'result' info\n"},
                        Case{R"({"result_code":4001})", "[http][POST] Error! result_code: 4001"},
                        Case{R"({"code":1})", "[http][POST] No 'result_code' info\n"},
                        Case{"<html>busy</html>", "[http][POST] Response is not a JSON object\n"},
                        Case{"", "[http][POST] No Response Data\n"}}) {
    SCOPED_TRACE(c.body);
    device().ClearRecords();
    Reply(c.body);
    engine::testing::LogCapture log;
    int calls = 0;
    // Starts as true so that the check below can pass only if the callback really delivered false.
    bool success = true;
    GameServer::Instance()->HandleNormalRequest(kPath, [&](bool ok, const nlohmann::json&) {
      ++calls;
      success = ok;
      EXPECT_EQ(engine::JavaLooper::CurrentThreadName(), "main");
    }, {"event_type", "game_level"});
    ASSERT_TRUE(Finish());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(success);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
  }
}

TEST_F(GameServerTest, OfflineTheAttemptIsRecordedAndFails) {
  NetworkOn(false);
  engine::testing::LogCapture log;
  GameServer::Instance()->SendKeyAction();
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Ifs("network_available"), std::vector<std::string>{"0"});
  // "if" is 0 for failure and 1 for success. Being offline still leaves both records, and the
  // error line prints the URL, so the token must be blanked on this path too.
  EXPECT_EQ(Ifs("key_behavior_request"), std::vector<std::string>{"0"});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Http] Request Error, url: "));
  for (const auto& line : log.Texts()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_F(GameServerTest, WithoutATokenOrAnHttpsAddressNothingIsSent) {
  device().SetActivationDelay(1e9);  // the SDK has not activated the user
  int calls = 0;
  GameServer::Instance()->HandleNormalRequest(kPath, [&](bool ok, const nlohmann::json& data) {
    ++calls;
    EXPECT_FALSE(ok);
    // On failure the data is the JSON string "", not an object, so a callback must test ok before
    // it reads fields.
    EXPECT_EQ(data, nlohmann::json(""));
  }, {});
  // No frame has run since the call, so the callback was made inside HandleNormalRequest itself.
  EXPECT_EQ(calls, 1) << "answered at once";
  device().SetActivationDelay(0);
  Korvane::PublisherSettings::SetGameServer("http://127.0.0.1:" + std::to_string(server.port()));
  // A plain http address is not ignored in favour of the earlier one: it leaves the setting empty,
  // and the next request fails at once.
  EXPECT_EQ(Korvane::PublisherSettings::GameServer(), "") << "refused";
  GameServer::Instance()->HandleNormalRequest(kPath, [&](bool ok, const nlohmann::json&) {
    ++calls;
    EXPECT_FALSE(ok);
  }, {});
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(targets.empty());
}

TEST_F(GameServerTest, QueryPairsAreEncodedAndALoneKeyIsDropped) {
  // The list is read as key, value, key, value. The third entry has no partner, so it is left out
  // along with its "&".
  EXPECT_EQ(GameServer::ParseUrlGetParam({"a", "b", "c"}), "a=b");
  EXPECT_EQ(GameServer::ParseUrlGetParam({"a"}), "");
  EXPECT_EQ(GameServer::ParseUrlGetParam({}), "");
  // "&", "=" and the space inside a value are escaped, so they cannot be read as the start of
  // another pair.
  EXPECT_EQ(GameServer::ParseUrlGetParam({"k", "a&b=c d", "x", "1"}), "k=a%26b%3Dc%20d&x=1");
  // Only the value is removed, up to the next "&" or to the end of the URL as in the next line.
  // The name stays, so the log still shows that a token was sent.
  EXPECT_EQ(GameServer::Redacted("https://h/p?_token=abc&event_type=game_level"), "https://h/p?_token=&event_type=game_level");
  EXPECT_EQ(GameServer::Redacted("https://h/p?event_type=x&_token=abc"), "https://h/p?event_type=x&_token=");
}

TEST_F(GameServerTest, TheAdvertFrontSendsTheKeyActionEvery120GameSeconds) {
  AdManager::Instance()->Init();
  // 476 frames of 0.25 s make 119 s, just short of the mark, and 8 more reach 121 s, which crosses
  // it once. A step of 0.25 is exact in binary, so the sum does not drift.
  runner.Frames(119 * 4, 0.25);
  EXPECT_TRUE(targets.empty());
  runner.Frames(8, 0.25);
  ASSERT_TRUE(Finish());
  EXPECT_EQ(targets.size(), 1u);
}

}  // namespace
