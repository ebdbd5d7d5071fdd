/*
 * Runs a TLS server on the loopback interface for as long as the object lives. The constructor
 * makes a key and a certificate, keeps the certificate as PEM text, binds a free port and starts
 * the accept thread, returning only once that thread is serving. Tests register handlers through
 * routes() and connect to base(). The destructor undoes this in reverse, stopping the thread
 * before anything it uses is released.
 */
#pragma once
// An HTTPS server on 127.0.0.1 for the HTTP client's tests, with a self-signed certificate
// made at start (for "localhost" and 127.0.0.1). Clients trust it through certificatePem().
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace nettest {

class LoopbackHttpsServer {
 public:
  LoopbackHttpsServer() {
    key_ = EVP_EC_gen("P-256");
    cert_ = X509_new();
    if (!key_ || !cert_) throw std::runtime_error("no test key or certificate");
    // Versions count from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(cert_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
    // Starting an hour in the past keeps small clock differences from making the certificate not
    // yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert_), 24 * 3600);
    X509_set_pubkey(cert_, key_);
    X509_NAME* name = X509_get_subject_name(cert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1,
                               -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate needs.
    X509_set_issuer_name(cert_, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert_, cert_, nullptr, nullptr, 0);
    // Clients compare the host they connect to with these entries; base() uses the numeric
    // address, so the IP entry is needed beside the DNS one.
    X509_EXTENSION* san =
        X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    X509_add_ext(cert_, san, -1);
    X509_EXTENSION_free(san);
    // The signature covers all the fields above, so signing has to come last.
    X509_sign(cert_, key_, EVP_sha256());

    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert_);
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    // The data pointer refers to memory inside the BIO, so the text is copied before the BIO is
    // freed.
    pem_.assign(data, static_cast<size_t>(size));
    BIO_free(bio);

    server_ = std::make_unique<httplib::SSLServer>(cert_, key_);
    // Binding happens before the thread starts, so the port number is known here.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the loopback server found no port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only works once the accept loop runs; the socket already listens meanwhile.
    while (!server_->is_running()) std::this_thread::yield();
  }
  ~LoopbackHttpsServer() {
    server_->stop();
    // The thread runs inside server_, so it must end before the server is destroyed.
    thread_.join();
    server_.reset();
    X509_free(cert_);
    EVP_PKEY_free(key_);
  }
  // The thread captures this, and the key and certificate are freed by hand, so a copy would
  // release them twice.
  LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
  LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

  httplib::Server& routes() { return *server_; }
  // "https://127.0.0.1:<port>", no trailing slash.
  std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
  const std::string& certificatePem() const { return pem_; }

 private:
  EVP_PKEY* key_ = nullptr;
  X509* cert_ = nullptr;
  std::string pem_;
  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace nettest
