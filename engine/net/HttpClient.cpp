/*
 * Runs each HTTP request as a blocking curl transfer on its own thread and hands the caller a
 * shared request object to poll. Send refuses bad input at once or starts a worker; the worker
 * fills the response and then sets the done flag, which is what makes the response readable. One
 * mutex guards the job list, the certificate text and the shutdown flag. Finished threads are
 * joined lazily by later calls, the rest at shutdown.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Global curl setup must happen once per process, and several workers may reach it together.
std::once_flag curlInit;

bool StartsWithHttps(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  // A bare scheme with nothing after it is refused too.
  if (url.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return true;
}

// Lives on Run's stack for one transfer and is the user pointer of both curl callbacks.
struct Transfer {
  HttpRequest* request;
  std::atomic<bool>* abort;
  std::string body;
  bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // A reply arrives in pieces, so the limit is tested against the running total; exactly
  // kMaxBodyBytes still passes. Returning fewer bytes than offered makes curl fail the transfer.
  if (t->body.size() + n > HttpClient::kMaxBodyBytes) {
    t->tooLarge = true;
    return 0;  // curl stops the transfer
  }
  t->body.append(data, n);
  return n;
}

// A nonzero return makes curl abort, which is how OnShutdown interrupts a running transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->abort->load() ? 1 : 0;
}

// curl's messages name hosts, not queries; this keeps it so should one ever quote the URL.
std::string WithoutQuery(std::string message, const std::string& url) {
  const size_t q = url.find('?');
  if (q == std::string::npos) return message;
  const std::string query = url.substr(q);
  for (size_t at; (at = message.find(query)) != std::string::npos;) message.replace(at, query.size(), "?...");
  return message;
}

}  // namespace

HttpClient& HttpClient::Current() { return Runtime::Current().Service<HttpClient>(); }

std::shared_ptr<const HttpRequest> HttpClient::Send(const std::string& method, const std::string& url,
                                                    std::optional<std::string> body, double timeoutSeconds) {
  auto request = std::make_shared<HttpRequest>();
  // Yields a request that is already done, without a thread. The release store comes after the
  // response is written and pairs with the acquire load in isDone.
  auto failNow = [&](std::string why) {
    request->response_.networkError = true;
    request->response_.error = std::move(why);
    request->done_.store(true, std::memory_order_release);
    return request;
  };
  if (!StartsWithHttps(url)) return failNow("only https addresses are requested");
  if (method != "GET" && method != "POST") return failNow("unsupported method " + method);
  if (Application::internetReachability() == NetworkReachability::NotReachable)
    return failNow("the device reports no network");

  // Held until the job is listed: OnShutdown cannot swap the list between the shutDown_ test and
  // the push, which would leave a thread nobody joins.
  std::lock_guard lock(mutex_);
  if (shutDown_) return failNow("the application is closing");
  ReapFinished();
  Job job;
  job.request = request;
  // Everything is captured by value because the caller's strings may be gone before the thread
  // runs; the shared pointer keeps the request alive even if the caller drops it.
  job.thread = std::thread([this, request, method, url, body = std::move(body), timeoutSeconds, ca = caPem_] {
    Run(*request, method, url, body, timeoutSeconds, ca);
    {
      // Marked under the lock, so a reaper that sees it done never joins a thread still
      // waiting for that lock.
      std::lock_guard done(mutex_);
      request->done_.store(true, std::memory_order_release);
    }
    // WaitIdle tests the done flags under the mutex they are set under, so this wakeup cannot fall
    // between its test and its sleep.
    finished_.notify_all();
  });
  jobs_.push_back(std::move(job));
  return request;
}

void HttpClient::Run(HttpRequest& request, const std::string& method, const std::string& url,
                     const std::optional<std::string>& body, double timeoutSeconds, const std::string& caPem) {
  std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  HttpResponse& out = request.response_;
  Transfer transfer{&request, &request.abort_, {}, false};
  char errorText[CURL_ERROR_SIZE] = {0};

  CURL* curl = curl_easy_init();
  if (!curl) {
    out.networkError = true;
    out.error = "the HTTP library could not start a request";
    return;
  }
  // The lower bound matters because curl takes a timeout of 0 as no timeout: 0 seconds becomes 1
  // ms.
  const long timeoutMs = static_cast<long>(std::clamp(timeoutSeconds, 0.001, 3600.0) * 1000.0);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps curl from using signals for timeouts, which is unsuitable in a process with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // curl calls the progress function only when this is switched off.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_blob ca{};
  if (!caPem.empty()) {
    ca.data = const_cast<char*>(caPem.data());  // curl only reads it
    ca.len = caPem.size();
    // Without a copy the text must outlive the transfer; it does, being the worker's own capture.
    ca.flags = CURL_BLOB_NOCOPY;
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &ca);
  }
  curl_slist* headers = nullptr;
  if (method == "POST") {
    headers = curl_slist_append(headers, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // An explicit size sends the body whole even if it contains NUL bytes. curl does not copy the
    // body, so it must stay alive until the transfer ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body ? body->size() : 0));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body ? body->c_str() : "");
  }

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // A status such as 404 is still CURLE_OK here and takes the other branch, with networkError left
  // false.
  if (code != CURLE_OK) {
    out.networkError = true;
    std::string why = errorText[0] ? errorText : curl_easy_strerror(code);
    // curl reports both deliberate stops in general terms, so the specific reason replaces its
    // text; an abort takes precedence.
    if (transfer.tooLarge) why = "the reply is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
    if (request.abort_.load()) why = "aborted: the application is closing";
    out.error = WithoutQuery(std::move(why), url);
  } else {
    out.statusCode = status;
    out.body = std::move(transfer.body);
    if (status < 200 || status >= 300) out.error = "HTTP status " + std::to_string(status);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
}

// Call with mutex_ held. The join is short, since a worker marked done no longer needs the mutex.
void HttpClient::ReapFinished() {
  std::erase_if(jobs_, [](Job& job) {
    if (!job.request->isDone()) return false;
    job.thread.join();
    return true;
  });
}

void HttpClient::SetCertificateAuthoritiesForTesting(std::string pem) {
  std::lock_guard lock(mutex_);
  caPem_ = std::move(pem);
}

size_t HttpClient::InFlight() {
  std::lock_guard lock(mutex_);
  ReapFinished();
  return jobs_.size();
}

// Returns false if the bound passes first. Jobs that are done but not yet joined count as idle.
bool HttpClient::WaitIdle(double boundSeconds) {
  std::unique_lock lock(mutex_);
  return finished_.wait_for(lock, std::chrono::duration<double>(boundSeconds), [this] {
    return std::all_of(jobs_.begin(), jobs_.end(), [](const Job& job) { return job.request->isDone(); });
  });
}

void HttpClient::OnShutdown() {
  std::vector<Job> jobs;
  {
    std::lock_guard lock(mutex_);
    shutDown_ = true;
    // Joining must happen outside the lock, because each worker takes it to mark itself done. The
    // emptied list also makes a second call harmless.
    jobs.swap(jobs_);
  }
  // All flags are raised before the first join, so the transfers wind down together rather than
  // one after another.
  for (Job& job : jobs) job.request->abort_.store(true);
  for (Job& job : jobs)
    if (job.thread.joinable()) job.thread.join();
}

// Destroying a thread object that is still joinable would terminate the process.
HttpClient::~HttpClient() { OnShutdown(); }

// Meant for one component, not a whole URL: "a b/c" becomes "a%20b%2Fc".
std::string UrlEncode(std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace engine
