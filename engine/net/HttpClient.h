#pragma once
// HTTPS requests with a timeout, answered on worker threads and read on the main thread once
// done. Only https is spoken, TLS peer and host checks stay on, nothing is logged by the
// client itself, and curl's messages never carry the URL's query.
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/RuntimeService.h"

namespace engine {

struct HttpResponse {
  bool networkError = false;  // no reply: offline, refused, unresolved, timed out, TLS refused
  long statusCode = 0;        // the HTTP status; 0 without a reply
  std::string body;
  std::string error;  // why it failed, for a log line; empty on a reply
  bool ok() const { return !networkError && statusCode >= 200 && statusCode < 300; }
};

// One request in flight. Its response may be read once isDone() answers true.
class HttpRequest {
 public:
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  const HttpResponse& response() const { return response_; }

 private:
  friend class HttpClient;
  std::atomic<bool> done_{false};
  std::atomic<bool> abort_{false};
  HttpResponse response_;
};

class HttpClient : public RuntimeService {
 public:
  static constexpr size_t kMaxBodyBytes = 4u << 20;

  // The current runtime's client; use it on the main thread.
  static HttpClient& Current();

  // Starts a request: "GET" without a body, "POST" with one (sent as JSON). A URL that is not
  // https, or a device that reports no network, fails at once (done, with a network error).
  std::shared_ptr<const HttpRequest> Send(const std::string& method, const std::string& url,
                                          std::optional<std::string> body, double timeoutSeconds);
  std::shared_ptr<const HttpRequest> Get(const std::string& url, double timeoutSeconds) {
    return Send("GET", url, std::nullopt, timeoutSeconds);
  }

  // Trust exactly these certificate authorities (PEM) instead of the system's: a test's own
  // loopback server. Verification itself stays on.
  void SetCertificateAuthoritiesForTesting(std::string pem);
  // Blocks until no request is in flight, or `boundSeconds` of real time pass (tests).
  bool WaitIdle(double boundSeconds);
  size_t InFlight();

  // Aborts what is in flight and joins the request threads.
  void OnShutdown() override;
  ~HttpClient() override;

 private:
  struct Job {
    std::shared_ptr<HttpRequest> request;
    std::thread thread;
  };
  static void Run(HttpRequest& request, const std::string& method, const std::string& url,
                  const std::optional<std::string>& body, double timeoutSeconds, const std::string& caPem);
  void ReapFinished();

  std::mutex mutex_;
  std::condition_variable finished_;
  std::string caPem_;
  std::vector<Job> jobs_;
  bool shutDown_ = false;
};

// Percent-encoding of a URL component: letters, digits and "-._~" stay, every other UTF-8 byte
// becomes %XX.
std::string UrlEncode(std::string_view text);

}  // namespace engine
