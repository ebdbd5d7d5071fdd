// The HTTPS client against a loopback server of the test's own: replies, https only, the
// certificate check, timeouts, overlapping requests.
#include <gtest/gtest.h>

#include <atomic>

#include "LoopbackHttpsServer.h"
#include "engine/core/Application.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/Runner.h"

namespace {

using engine::HttpClient;

struct HttpClientTest : ::testing::Test {
  HttpClientTest() {
    // Forces the network state so that the results do not depend on the machine's own connection.
    engine::Application::ForceInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    server.routes().Get("/ok", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("{\"q\":\"" + req.get_param_value("q") + "\"}", "application/json");
    });
    server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    // Holds its reply until the fixture is torn down, or for 20 seconds, which is longer than the
    // longest request timeout here (15).
    server.routes().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex);
      released.wait_for(lock, std::chrono::seconds(20), [this] { return release; });
      res.set_content("late", "text/plain");
    });
    client().SetCertificateAuthoritiesForTesting(server.certificatePem());
  }
  // Lets a held /slow handler go, so that teardown need not sit out its 20 seconds, and ends the
  // forced network state, which is static and would otherwise carry over into later tests.
  ~HttpClientTest() override {
    {
      // The flag changes under the mutex so that a handler cannot test it, miss the notification
      // and then sleep on.
      std::lock_guard lock(mutex);
      release = true;
    }
    released.notify_all();
    engine::Application::ForceInternetReachability(std::nullopt);
  }
  HttpClient& client() { return HttpClient::Current(); }
  // Waits for the whole client and not just for this request, so after it returns the other
  // requests sent before are finished too.
  const engine::HttpResponse& Wait(const std::shared_ptr<const engine::HttpRequest>& r) {
    EXPECT_TRUE(client().WaitIdle(30));
    EXPECT_TRUE(r->isDone());
    return r->response();
  }

  // Declared before the runner and so destroyed after it: the client's runtime ends while the
  // server still exists.
  nettest::LoopbackHttpsServer server;
  engine::testing::Runner runner;
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
};

TEST_F(HttpClientTest, AGetAnswersTheBodyAndTheStatus) {
  // Without escaping, the & would end the parameter and the server would see just "a b".
  auto ok = client().Get(server.base() + "/ok?q=" + engine::UrlEncode("a b&c"), 15);
  auto missing = client().Get(server.base() + "/missing", 15);
  const auto& r = Wait(ok);
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.statusCode, 200);
  EXPECT_EQ(r.body, "{\"q\":\"a b&c\"}");
  EXPECT_FALSE(Wait(missing).ok());
  // A 404 is an answer from the server: ok() is false, yet it is no network error.
  EXPECT_FALSE(missing->response().networkError);
  EXPECT_EQ(missing->response().statusCode, 404);
}

TEST_F(HttpClientTest, OnlyHttpsIsSpokenAndAnOfflineDeviceSendsNothing) {
  auto plain = client().Get("http://127.0.0.1:" + std::to_string(server.port()) + "/ok", 15);
  // No wait comes before this check, so the refusal must be complete when Get returns.
  ASSERT_TRUE(plain->isDone()) << "refused at once";
  EXPECT_TRUE(plain->response().networkError);
  engine::Application::ForceInternetReachability(engine::NetworkReachability::NotReachable);
  auto offline = client().Get(server.base() + "/ok", 15);
  ASSERT_TRUE(offline->isDone());
  EXPECT_TRUE(offline->response().networkError);
  EXPECT_EQ(client().InFlight(), 0u);
}

TEST_F(HttpClientTest, AServerTheClientDoesNotTrustIsRefused) {
  client().SetCertificateAuthoritiesForTesting("");
  const auto& r = Wait(client().Get(server.base() + "/ok?secret=s3cr3t", 15));
  EXPECT_TRUE(r.networkError);
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(r.error.find("s3cr3t"), std::string::npos) << "errors never quote the query";
}

TEST_F(HttpClientTest, ASlowReplyTimesOutAndOthersGoOnMeanwhile) {
  auto slow = client().Get(server.base() + "/slow", 0.3);
  auto quick = client().Get(server.base() + "/ok?q=1", 15);
  // The slow request gives up after 0.3 seconds. Wait returns once the client is idle, so the
  // quick one must be done by then as well.
  const auto& r = Wait(slow);
  EXPECT_TRUE(r.networkError);
  EXPECT_TRUE(quick->isDone());
  EXPECT_TRUE(quick->response().ok());
}

TEST_F(HttpClientTest, ARuntimeEndingMidRequestAbortsIt) {
  // Lives outside the block so that the outcome can be read after the inner runtime has gone.
  std::shared_ptr<const engine::HttpRequest> slow;
  {
    engine::testing::Runner inner;
    // The inner runner has a client of its own, which does not share the certificate set by the
    // fixture.
    HttpClient::Current().SetCertificateAuthoritiesForTesting(server.certificatePem());
    slow = HttpClient::Current().Get(server.base() + "/slow", 15);
  }  // joins at once instead of waiting for the reply
  ASSERT_TRUE(slow->isDone());
  EXPECT_TRUE(slow->response().networkError);
}

TEST(UrlEncodeTest, KeepsUnreservedCharactersAndEscapesEveryOtherByte) {
  EXPECT_EQ(engine::UrlEncode("abc-XYZ_0.9~"), "abc-XYZ_0.9~");
  // Escaping works on UTF-8 bytes, so é becomes two escapes, %C3%A9.
  EXPECT_EQ(engine::UrlEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
}

}  // namespace
