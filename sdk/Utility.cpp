/*
 * Converts engine dictionaries into Java maps, plain text and JSON, and reads Java maps back as
 * text. Box and Dictionary2Map call each other, which is how nested dictionaries become nested
 * maps. Text serves both the boxing and ToDictionary, so a change to its number or flag format
 * also changes what the Java constructors have to parse. The rest keeps a per-day advert counter
 * in PlayerPrefs, sorts devices by screen size and asks Java classes for SDK and device facts.
 */
#include "sdk/Utility.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Screen.h"
#include "core/kit/TimeUtil.h"

namespace Velmo {

namespace {

// std::to_chars ignores the locale and writes the shortest digits that read back as the same
// value, so 1.5f gives 1.5 with a point whatever the device's language.
template <class F>
std::string FloatText(F value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Nested dictionaries and Java objects lose their content here: the first become the word
// Dictionary, the second their class name. Box therefore handles both without calling this.
std::string Text(const DictValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(float v) const { return FloatText(v); }
    std::string operator()(double v) const { return FloatText(v); }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(const std::shared_ptr<const Dictionary>&) const { return "Dictionary"; }
    std::string operator()(const engine::JavaRef& v) const { return v ? v->className() : ""; }
  };
  return std::visit(Visitor{}, static_cast<const DictValue::variant&>(value));
}

nlohmann::ordered_json Json(const DictValue& value) {
  using J = nlohmann::ordered_json;
  struct Visitor {
    J operator()(std::monostate) const { return nullptr; }
    J operator()(std::int32_t v) const { return v; }
    J operator()(std::int64_t v) const { return v; }
    // JSON has no NaN or infinity, so these become null.
    J operator()(float v) const { return std::isfinite(v) ? J(v) : J(nullptr); }
    J operator()(double v) const { return std::isfinite(v) ? J(v) : J(nullptr); }
    J operator()(bool v) const { return v; }
    J operator()(const std::string& v) const { return v; }
    J operator()(const std::shared_ptr<const Dictionary>& d) const {
      J out = J::object();
      // A null dictionary pointer gives an empty object, not null.
      if (d)
        for (const auto& [k, v] : *d) out[k] = Json(v);
      return out;
    }
    J operator()(const engine::JavaRef& v) const { return v ? J(v->className()) : J(nullptr); }
  };
  return std::visit(Visitor{}, static_cast<const DictValue::variant&>(value));
}

}  // namespace

engine::JavaValue Utility::Box(const DictValue& value) {
  const char* boxClass = nullptr;
  if (std::holds_alternative<std::int32_t>(value)) boxClass = "java.lang.Integer";
  else if (std::holds_alternative<float>(value)) boxClass = "java.lang.Float";
  else if (std::holds_alternative<double>(value)) boxClass = "java.lang.Double";
  else if (std::holds_alternative<std::int64_t>(value)) boxClass = "java.lang.Long";
  else if (std::holds_alternative<bool>(value)) boxClass = "java.lang.Boolean";
  // The value goes through the box's constructor that takes a String: a 32-bit 42 becomes new
  // Integer("42"). Boolean's constructor ignores letter case, so the True written by Text is read
  // as true.
  if (boxClass) return engine::JavaValue{engine::AndroidJavaObject::New(boxClass, Text(value)).raw()};
  // A null nested pointer is turned into an empty map.
  if (auto* nested = std::get_if<std::shared_ptr<const Dictionary>>(&value))
    return engine::JavaValue{Dictionary2Map(*nested ? **nested : Dictionary{}).raw()};
  if (auto* text = std::get_if<std::string>(&value)) return engine::JavaValue{*text};
  if (auto* object = std::get_if<engine::JavaRef>(&value)) return engine::JavaValue{*object};
  // What remains here is the empty value, std::monostate.
  return engine::JavaValue{};
}

engine::AndroidJavaObject Utility::Dictionary2Map(const Dictionary& dict) {
  engine::AndroidJavaObject map = engine::AndroidJavaObject::New("java.util.HashMap");
  for (const auto& [key, value] : dict) map.Call<engine::JavaValue>("put", key, Box(value));
  return map;
}

engine::AndroidJavaObject Utility::ToJavaList(const std::vector<std::string>& list) {
  engine::AndroidJavaObject out = engine::AndroidJavaObject::New("java.util.ArrayList");
  for (const std::string& item : list) out.Call<bool>("add", item);
  return out;
}

TextDictionary Utility::JListToDictionary(const engine::AndroidJavaObject& hashMap) {
  TextDictionary out;
  engine::AndroidJavaObject it =
      hashMap.Call<engine::AndroidJavaObject>("keySet").Call<engine::AndroidJavaObject>("iterator");
  while (it.Call<bool>("hasNext")) {
    const std::string key = it.Call<std::string>("next");
    // A boxed value reads as its text form.
    const engine::JavaValue value = hashMap.CallValue("get", {engine::JavaValue{key}});
    // The text stays empty when the value is a null reference, so such a key is still listed in
    // the result.
    std::string text;
    if (auto* object = std::get_if<engine::JavaRef>(&value); object && *object)
      text = engine::FromJava<std::string>((*object)->Call("toString", {}));
    else if (auto* s = std::get_if<std::string>(&value))
      text = *s;
    out[key] = text;
  }
  return out;
}

TextDictionary Utility::ToDictionary(const Dictionary& dictionary) {
  TextDictionary out;
  for (const auto& [k, v] : dictionary) out[k] = Text(v);
  return out;
}

std::string Utility::Dictionary2Json(const Dictionary& dict) {
  // An ordered object, so the members keep their order.
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [k, v] : dict) out[k] = Json(v);
  // dump() throws on text that is not valid UTF-8, and nothing is caught here.
  return out.dump();
}

std::string Utility::AdShowCountKey(int adId) {
  // The device's short date, month/day/year, with '_' for '/'.
  const Korvane::LocalDateTime today = Korvane::TimeUtil::DateTimeFromTimestampS(Korvane::TimeUtil::GetNowTimestampS());
  // The numbers are not padded: month 5, day 3 and advert 7 give 5_3_, then the year, then _7.
  // With the date in the key, the count starts from 0 on a new day without a reset step.
  return std::to_string(today.month) + "_" + std::to_string(today.day) + "_" + std::to_string(today.year) + "_" +
         std::to_string(adId);
}

// Adds one to today's count; the argument is the advert, not a count. The key is built once, so
// the read and the write use the same day even around midnight.
void Utility::SetAdShowCount(int adId) {
  const std::string key = AdShowCountKey(adId);
  engine::Log::Info(key);
  engine::PlayerPrefs::SetInt(key, engine::PlayerPrefs::GetInt(key, 0) + 1);
}

int Utility::GetAdShownCount(int adId) { return engine::PlayerPrefs::GetInt(AdShowCountKey(adId), 0); }

std::string Utility::GetDomain() {
  return engine::AndroidJavaObject::New("com.wenfold.business.utils.MireloHelper").Call<std::string>("getDomain");
}

std::string Utility::GetCDNDomain() {
  return engine::AndroidJavaObject::New("com.wenfold.brisa.serverlocating.ServerLocator")
      .Call<std::string>("getCDNServerAddress");
}

std::string Utility::GetChannelCode() {
  return engine::AndroidJavaObject::New("com.wenfold.business.dastra").CallStatic<std::string>("getChannelCode");
}

std::string Utility::GetAuthToken() {
  return engine::AndroidJavaClass("com.wenfold.business.dastra").CallStatic<std::string>("getToken");
}

// UTC: a local-time epoch would shift the stamps by the zone's daylight-saving changes.
std::int64_t Utility::getUnixTimestamp() { return Korvane::TimeUtil::GetNowTimestampS(); }
std::int64_t Utility::getMillsTimestamp() { return Korvane::TimeUtil::GetNowTimestampMS(); }

std::string Utility::iOSDeviceType() {
  return iOSDeviceType(engine::Screen::width(), engine::Screen::height(), engine::Screen::dpi());
}

// The !(dpi > 0) form also catches a NaN density, and it keeps zero out of the division below.
std::string Utility::iOSDeviceType(int widthPixels, int heightPixels, float dpi) {
  // An unknown density says nothing about the size: the game is made for phones.
  if (!(dpi > 0)) return "AndroidPhone";
  // The diagonal is the same in portrait and landscape. 1600 by 2560 at 320 dpi is about 3019
  // pixels or 9.4 inches, hence AndroidPad; 1080 by 1920 at 420 dpi is about 5.2 inches, hence
  // AndroidPhone.
  const long long squares = static_cast<long long>(widthPixels) * widthPixels +
                            static_cast<long long>(heightPixels) * heightPixels;
  const double inches = std::sqrt(static_cast<double>(squares)) / dpi;
  return inches >= 7.0 ? "AndroidPad" : "AndroidPhone";
}

// The Java check takes an activity, so the player's current one is fetched anew on each call.
bool Utility::isAppInstalled(const std::string& pkgName) {
  engine::AndroidJavaObject activity =
      engine::AndroidJavaClass(kPlayerClass).GetStatic<engine::AndroidJavaObject>("currentActivity");
  return engine::AndroidJavaClass("com.tavrik.android.mediation.impl.vn.monitor.VNUtils")
      .CallStatic<bool>("isPackageInstalled", activity, pkgName);
}

}  // namespace Velmo
