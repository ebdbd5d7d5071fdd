#pragma once
// The key-value save-file serializer: typed values and records under text keys in
// named JSON files of the player's data folder.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

// The type name stored beside each value, so that a load of another type is caught.
// A record names itself with `static constexpr std::string_view kSaveType = "LifetimeData";`
// and converts through nlohmann's to_json/from_json (e.g.
// NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT), which gives the stored field names.
template <class T>
struct SaveType;

template <> struct SaveType<std::int32_t> { static std::string Name() { return "int"; } };
template <> struct SaveType<std::int64_t> { static std::string Name() { return "long"; } };
template <> struct SaveType<float> { static std::string Name() { return "float"; } };
template <> struct SaveType<double> { static std::string Name() { return "double"; } };
template <> struct SaveType<bool> { static std::string Name() { return "bool"; } };
template <> struct SaveType<std::string> { static std::string Name() { return "string"; } };
template <class T>
struct SaveType<std::vector<T>> {
  static std::string Name() { return "List<" + SaveType<T>::Name() + ">"; }
};
template <class T>
  requires requires { T::kSaveType; }
struct SaveType<T> {
  static std::string Name() { return std::string(T::kSaveType); }
};

class SaveFile {
 public:
  explicit SaveFile(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Stores the value under the key, replacing what was there, and rewrites the file
  // atomically. False (logged) when the name is refused or the write fails.
  template <class T>
  bool Save(std::string_view key, const T& value, std::string_view file) {
    if constexpr (std::is_floating_point_v<T>) {
      if (!std::isfinite(value)) {  // JSON cannot hold it: it would come back as null
        Log::Error("Save key '" + std::string(key) + "' in '" + std::string(file) +
                   "' refused: the number is not finite");
        return false;
      }
    }
    return SaveEntry(key, SaveType<T>::Name(), nlohmann::json(value), file);
  }

  // The stored value, or the default when the file or key is missing, the file is
  // damaged, or the key holds another type (the last two are logged).
  template <class T>
  T Load(std::string_view key, std::string_view file, T defaultValue) const {
    const std::string type = SaveType<T>::Name();
    std::optional<nlohmann::json> value = LoadEntry(key, type, file);
    if (!value) return defaultValue;
    try {
      if (!FitsScalar<T>(*value)) throw std::out_of_range("value does not fit the type");
      return value->template get<T>();
    } catch (const std::exception& e) {
      LogUnreadable(key, type, file, e.what());
      return defaultValue;
    }
  }

  // True when the file holds a well-formed entry under the key.
  bool KeyExists(std::string_view key, std::string_view file) const;
  // True when the file exists and is readable; a damaged file is moved aside and counts as absent.
  bool FileExists(std::string_view file) const;
  // Removes the file; true when no such file remains.
  bool DeleteFile(std::string_view file);

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  // nlohmann converts between number kinds silently; the stored value must fit exactly.
  template <class T>
  static bool FitsScalar(const nlohmann::json& j) {
    if constexpr (std::is_same_v<T, bool>) {
      return j.is_boolean();
    } else if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) return false;
      if (j.is_number_unsigned())
        return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
      const auto v = j.get<std::int64_t>();
      return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
    } else if constexpr (std::is_floating_point_v<T>) {
      return j.is_number() && std::fabs(j.get<double>()) <= double(std::numeric_limits<T>::max());
    } else if constexpr (std::is_same_v<T, std::string>) {
      return j.is_string();
    } else {
      return true;  // records and lists check themselves in from_json
    }
  }
  bool SaveEntry(std::string_view key, const std::string& type, nlohmann::json value,
                 std::string_view file);
  std::optional<nlohmann::json> LoadEntry(std::string_view key, const std::string& type,
                                          std::string_view file) const;
  // The file's object; nothing when absent, refused or damaged (moved aside). Sets
  // *blocked when the file is there but could neither be read nor set aside, so that
  // a save does not overwrite what may still be the player's data.
  std::optional<nlohmann::json> ReadFile(std::string_view file, bool* blocked = nullptr) const;
  std::optional<std::filesystem::path> PathOf(std::string_view file) const;
  static void LogUnreadable(std::string_view key, const std::string& type, std::string_view file,
                            std::string_view why);

  std::filesystem::path folder_;
};

}  // namespace engine
