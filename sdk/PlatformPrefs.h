#pragma once
// The running daily online total and the day it counts, kept in the stored preferences as
// the JSON text {"OnlineDate":S,"OnlineTime":T} under "PlatformPrefs".
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Korvane {

class PlatformPrefs {
 public:
  static constexpr const char* PrefKey = "PlatformPrefs";

  // The newest instance (the advert front owns it).
  PlatformPrefs();
  ~PlatformPrefs();
  PlatformPrefs(const PlatformPrefs&) = delete;
  PlatformPrefs& operator=(const PlatformPrefs&) = delete;
  static PlatformPrefs* Instance();

  void Init() { Read(); }
  // A missing, empty or damaged text starts a fresh record dated now with 0 seconds.
  void Read();
  void Deserialize(const nlohmann::json& data);
  std::string Serialize() const;
  // Stores the record and saves the preferences at once; nothing before Init has read the
  // stored record, so an empty one never replaces it.
  void Save();
  void ResetData();

  std::int64_t OnlineDate() const { return nOnlineDate; }
  void set_OnlineDate(std::int64_t date) { nOnlineDate = date; }
  std::int32_t OnlineTime() const { return nOnlineTime; }
  void set_OnlineTime(std::int32_t seconds) { nOnlineTime = seconds; }
  bool hasRead() const { return read_; }

 private:
  std::int64_t nOnlineDate = 0;
  std::int32_t nOnlineTime = 0;
  bool read_ = false;
};

}  // namespace Korvane
