/*
 * Serves the publisher's two hosts and support mailbox from a JSON resource that is read on first
 * use and then kept in one process-wide cache. The getters and setters go through Get, which fills
 * the cache; hosts from the resource and hosts set by hand both pass CheckedHttps. Reload empties
 * the cache, which also drops hosts set by hand.
 */
#include "sdk/PublisherSettings.h"

#include <nlohmann/json.hpp>

#include <optional>

#include "engine/core/Log.h"
#include "engine/data/JsonText.h"
#include "engine/core/Resources.h"

namespace Korvane {

namespace {

struct Values {
  std::string gameServer, webHost, supportMail;
};

std::optional<Values>& Cached() {
  static std::optional<Values> values;
  return values;
}

std::string Member(const nlohmann::json& doc, const char* name) {
  if (doc.is_object() && doc.contains(name) && doc[name].is_string()) return doc[name].get<std::string>();
  engine::Log::Error(std::string("PublisherSettings: ") + PublisherSettings::kResource + " has no text '" + name + "'");
  return {};
}

Values& Get() {
  std::optional<Values>& values = Cached();
  if (values) return *values;
  // The cache gets empty values before loading, so a missing or broken resource is logged once and
  // not retried on each call until Reload.
  values.emplace();
  const auto text = engine::Resources::LoadText(PublisherSettings::kResource);
  nlohmann::json doc = text ? engine::JsonText::Parse(*text).value_or(nlohmann::json()) : nlohmann::json();
  if (text && doc.is_null()) engine::Log::Error(std::string("PublisherSettings: ") + PublisherSettings::kResource + " is not JSON");
  values->gameServer = PublisherSettings::CheckedHttps(Member(doc, "gameServer"), "gameServer");
  values->webHost = PublisherSettings::CheckedHttps(Member(doc, "webHost"), "webHost");
  values->supportMail = Member(doc, "supportMail");
  return *values;
}

}  // namespace

std::string PublisherSettings::CheckedHttps(const std::string& address, const char* what) {
  if (address.empty()) return {};
  if (address.rfind("https://", 0) != 0 || address.size() <= 8) {
    engine::Log::Error(std::string("PublisherSettings: ") + what + " must be an https address; it is left unset");
    return {};
  }
  std::string out = address;
  while (out.size() > 8 && out.back() == '/') out.pop_back();
  return out;
}

std::string PublisherSettings::GameServer() { return Get().gameServer; }
std::string PublisherSettings::WebHost() { return Get().webHost; }
std::string PublisherSettings::SupportMail() { return Get().supportMail; }

void PublisherSettings::SetGameServer(std::string address) { Get().gameServer = CheckedHttps(address, "gameServer"); }
void PublisherSettings::SetWebHost(std::string address) { Get().webHost = CheckedHttps(address, "webHost"); }
void PublisherSettings::Reload() { Cached().reset(); }

}  // namespace Korvane
