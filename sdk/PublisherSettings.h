#pragma once
// The publisher's addresses, a setting of the build ("Settings/Publisher" among the
// resources): the game server's and the web pages' https hosts and the support mailbox.
// An address that is not https is refused with a log line and left empty, so nothing is sent
// to it.
#include <string>

namespace Korvane {

class PublisherSettings {
 public:
  static constexpr const char* kResource = "Settings/Publisher";

  // Scheme and host, no trailing slash ("https://game.example").
  static std::string GameServer();
  static std::string WebHost();
  static std::string SupportMail();

  // Tests point the game at their own loopback server.
  static void SetGameServer(std::string address);
  static void SetWebHost(std::string address);
  // Forgets what was read or set; the next use reads the resource again.
  static void Reload();

  // The address without trailing slashes when it is https; empty otherwise.
  static std::string CheckedHttps(const std::string& address, const char* what);
};

}  // namespace Korvane
