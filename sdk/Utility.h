#pragma once
// Turns engine-side values into Java objects (maps, lists, boxed numbers) and answers a few
// device and SDK queries for the bridge.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/java/AndroidJavaClass.h"
#include "engine/java/AndroidJavaObject.h"
#include "sdk/Dictionary.h"

namespace Velmo {

class Utility {
 public:
  Utility() = delete;

  static constexpr const char* kPlayerClass = "com.molvar.player.MolvarPlayer";

  // A new java.util.HashMap: 32-bit and 64-bit integers, floats, doubles and flags boxed as
  // Integer, Long, Float, Double and Boolean; nested dictionaries as nested maps; anything
  // else put as it is.
  static engine::AndroidJavaObject Dictionary2Map(const Dictionary& dict);
  static engine::AndroidJavaObject Dictionary2Map(const TextDictionary& dict) { return Dictionary2Map(FromTexts(dict)); }
  // A new java.util.ArrayList with the items boxed as Dictionary2Map boxes values.
  template <class T>
  static engine::AndroidJavaObject ToJavaAnyList(const std::vector<T>& list);
  static engine::AndroidJavaObject ToJavaList(const std::vector<std::string>& list);
  // A Java map read back through its key set's iterator.
  static TextDictionary JListToDictionary(const engine::AndroidJavaObject& hashMap);
  // Each entry's key and value as text.
  static TextDictionary ToDictionary(const Dictionary& dictionary);
  static std::string Dictionary2Json(const Dictionary& dict);

  // The per-advert counter of today (local date) in the stored preferences.
  static void SetAdShowCount(int adId);
  static int GetAdShownCount(int adId);
  static std::string AdShowCountKey(int adId);

  static std::string GetDomain();
  static std::string GetCDNDomain();
  static std::string GetChannelCode();
  static std::string GetAuthToken();
  // Seconds and milliseconds since the Unix epoch (UTC).
  static std::int64_t getUnixTimestamp();
  static std::int64_t getMillsTimestamp();
  // "AndroidPad" from a 7-inch diagonal on, else "AndroidPhone".
  static std::string iOSDeviceType();
  static std::string iOSDeviceType(int widthPixels, int heightPixels, float dpi);
  static bool isAppInstalled(const std::string& pkgName);

 private:
  static engine::JavaValue Box(const DictValue& value);
};

template <class T>
engine::AndroidJavaObject Utility::ToJavaAnyList(const std::vector<T>& list) {
  engine::AndroidJavaObject out = engine::AndroidJavaObject::New("java.util.ArrayList");
  for (const T& item : list) {
    if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                  std::is_same_v<T, std::int64_t> || std::is_same_v<T, bool>)
      out.Call<bool>("add", Box(DictValue(item)));
    else
      out.Call<bool>("add", item);
  }
  return out;
}

}  // namespace Velmo
