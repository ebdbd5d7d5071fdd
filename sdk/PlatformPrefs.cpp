/*
 * Keeps the online-seconds record between runs: Read parses the preference text and checks its
 * fields, and Save writes them back as JSON. Read must come first, as Save does nothing until
 * then.
 */
#include "sdk/PlatformPrefs.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/data/JsonText.h"
#include "engine/storage/PlayerPrefs.h"
#include "core/kit/TimeUtil.h"

namespace Korvane {

namespace {
PlatformPrefs* instance = nullptr;
}

PlatformPrefs::PlatformPrefs() { instance = this; }
PlatformPrefs::~PlatformPrefs() {
  // An older instance destroyed after a newer one was made must not clear the newer one's pointer.
  if (instance == this) instance = nullptr;
}
PlatformPrefs* PlatformPrefs::Instance() { return instance; }

void PlatformPrefs::Read() {
  read_ = true;
  const std::string text = engine::PlayerPrefs::GetString(PrefKey, "");
  nlohmann::json data = nlohmann::json::object();
  if (!text.empty()) {
    // Text that fails to parse becomes a JSON null, so it takes the same not-an-object path as
    // valid JSON such as [1].
    data = engine::JsonText::Parse(text).value_or(nlohmann::json());
    if (!data.is_object()) {
      engine::Log::Error("PlatformPrefs: the stored online time is not a JSON record; it starts afresh");
      data = nlohmann::json::object();
    }
  }
  Deserialize(data);
}

void PlatformPrefs::Deserialize(const nlohmann::json& data) {
  if (!data.contains("OnlineDate")) nOnlineDate = TimeUtil::GetNowTimestampS();
  else if (const auto& d = data["OnlineDate"]; d.is_number_integer()) nOnlineDate = d.get<std::int64_t>();

  nOnlineTime = 0;
  if (data.contains("OnlineTime")) {
    const auto& t = data["OnlineTime"];
    // The type is tested first because get would throw on a string. 2147483648, one above the
    // 32-bit maximum, is refused and leaves 0.
    const bool fits = t.is_number_integer() && t.get<std::int64_t>() >= 0 &&
                      t.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (fits) nOnlineTime = static_cast<std::int32_t>(t.get<std::int64_t>());
    else engine::Log::Error("PlatformPrefs: the stored online seconds are not a count; 0 is kept");
  }
}

std::string PlatformPrefs::Serialize() const {
  nlohmann::ordered_json out;
  out["OnlineDate"] = nOnlineDate;
  out["OnlineTime"] = nOnlineTime;
  return out.dump();
}

void PlatformPrefs::Save() {
  if (!read_) return;
  engine::PlayerPrefs::SetString(PrefKey, Serialize());
  engine::PlayerPrefs::Save();
}

// Changes memory only; the stored record stays as it was until Save.
void PlatformPrefs::ResetData() {
  nOnlineDate = TimeUtil::GetNowTimestampS();
  nOnlineTime = 0;
}

}  // namespace Korvane
