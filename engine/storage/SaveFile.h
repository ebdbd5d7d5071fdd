#pragma once
// The key-value save-file serializer: typed values and records under text keys in
// named JSON files of the player's data folder, written as sets that land together.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/RecordFields.h"

namespace engine {

// The type name stored beside each value, so that a load of another type is caught.
// A record names itself with `static constexpr std::string_view kSaveType = "LifetimeData";`
// and lists its fields in SaveFields(RecordFields&) (read one by one, each range-checked),
// or converts through nlohmann's to_json/from_json (read whole).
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
  using Problems = std::vector<RecordFields::Problem>;

  explicit SaveFile(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Writes to one or more files that land together or not at all (SaveTransaction):
  //   saves.Begin().Replace(main).Save("LifetimeData", life, main).Save(...).Commit();
  class Set {
   public:
    // Stores the value under the key; the file keeps its other keys unless replaced.
    template <class T>
    Set& Save(std::string_view key, const T& value, std::string_view file) {
      if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) {  // JSON cannot hold it: it would come back as null
          Log::Error("Save key '" + std::string(key) + "' in '" + std::string(file) +
                     "' refused: the number is not finite");
          failed_ = true;
          return *this;
        }
      }
      Put(key, SaveType<T>::Name(), Encode(value), file);
      return *this;
    }
    // The file is written with only the keys this set saves into it.
    Set& Replace(std::string_view file);
    // False (logged) when a name was refused, a file could not be read to keep its other
    // keys, or the write failed; the files then hold what they held before.
    bool Commit();

   private:
    friend class SaveFile;
    explicit Set(SaveFile& owner) : owner_(&owner) {}
    struct File {
      std::string name;
      nlohmann::json root;
    };
    File* Open(std::string_view file, bool replace);
    void Put(std::string_view key, const std::string& type, nlohmann::json value,
             std::string_view file);

    SaveFile* owner_;
    std::vector<File> files_;
    bool failed_ = false;
  };

  Set Begin() { return Set(*this); }

  // Stores the value under the key, replacing what was there; a set of one file.
  template <class T>
  bool Save(std::string_view key, const T& value, std::string_view file) {
    return Begin().Save(key, value, file).Commit();
  }

  // The stored value, or the default when the file or key is missing. A damaged value is
  // logged and read from the file's last-good copy when that holds it; a record keeps every
  // field that reads and takes only the others from there (or their defaults). A file
  // found damaged is copied aside once and not made a last-good copy.
  template <class T>
  T Load(std::string_view key, std::string_view file, T defaultValue) const {
    std::optional<Document> doc = ReadFile(file);
    if (!doc) return defaultValue;
    auto it = doc->root.find(key);
    if (it == doc->root.end()) return defaultValue;
    const std::string type = SaveType<T>::Name();
    T value = defaultValue;
    Problems problems;
    std::string why = EntryProblem(*it, type);
    if (why.empty() && !Decode(EntryValue(*it), value, problems)) why = "the value does not fit the type";
    if (why.empty() && problems.empty()) return value;

    // Damaged: what the last-good copy still holds makes up for it.
    MarkDamaged(file, *doc, why.empty() ? "a damaged '" + std::string(key) + "'" : why);
    std::optional<nlohmann::json> lastGood = doc->fromLastGood ? std::nullopt : LastGoodEntry(file, key, type);
    if (!why.empty()) {
      T recovered = defaultValue;
      Problems ignored;
      const bool fromCopy = lastGood && Decode(*lastGood, recovered, ignored);
      LogUnreadable(key, type, file, why, fromCopy);
      return fromCopy ? recovered : defaultValue;
    }
    std::set<std::string, std::less<>> missing = FailedFields(problems);
    std::set<std::string, std::less<>> recoveredFields;
    if constexpr (SavedRecord<T>) {
      if (lastGood && !missing.empty()) {
        Problems again;
        if (Decode(*lastGood, value, again, &missing)) recoveredFields = Recovered(missing, again);
      }
    }
    LogProblems(key, file, problems, recoveredFields);
    return value;
  }

  // True when the file holds the key, well-formed or not (a damaged entry reads through Load).
  bool KeyExists(std::string_view key, std::string_view file) const;
  // True when the file, or its last-good copy once the file is lost, can be read; a damaged
  // file is moved aside.
  bool FileExists(std::string_view file) const;
  // Removes the file and its last-good copy; true when neither remains.
  bool DeleteFile(std::string_view file);
  // At start, before any read: finishes or drops a set of writes that a kill cut short and
  // removes the temporary files that killed writes of these files left.
  void Recover(std::span<const std::string_view> files) const;
  // Keeps a copy of the file aside as damaged (once), so that its next write does not take
  // the only copy and it is not made a last-good copy. False when no copy could be kept.
  bool KeepAside(std::string_view file, std::string_view reason) const;

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  struct Document {
    nlohmann::json root;
    bool fromLastGood = false;
  };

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
      return true;  // records of nlohmann's conversions check themselves in from_json
    }
  }

  template <class T> struct ListOf : std::false_type {};
  template <class T> struct ListOf<std::vector<T>> : std::bool_constant<SavedRecord<T>> {
    using Element = T;
  };

  template <class T>
  static nlohmann::json Encode(const T& value) {
    if constexpr (SavedRecord<T>) {
      nlohmann::json out;
      T copy = value;
      RecordFields writer = RecordFields::Writer(out);
      copy.SaveFields(writer);
      return out;
    } else if constexpr (ListOf<T>::value) {
      nlohmann::json out = nlohmann::json::array();
      for (const auto& element : value) out.push_back(Encode(element));
      return out;
    } else {
      return nlohmann::json(value);
    }
  }

  // Reads the value into `out`; false when it is unusable as a whole. Field problems of
  // records, and list entries dropped for a bad key, go to `problems`.
  template <class T>
  static bool Decode(const nlohmann::json& value, T& out, Problems& problems,
                     const std::set<std::string, std::less<>>* only = nullptr) {
    if constexpr (SavedRecord<T>) {
      if (!value.is_object()) return false;
      RecordFields reader = RecordFields::Reader(value, only);
      out.SaveFields(reader);
      problems = reader.Problems();
      return true;
    } else if constexpr (ListOf<T>::value) {
      if (!value.is_array()) return false;
      T list;
      for (size_t i = 0; i < value.size(); ++i) {
        typename ListOf<T>::Element element{};
        RecordFields reader = RecordFields::Reader(value[i]);
        if (value[i].is_object()) element.SaveFields(reader);
        const bool dropped = !value[i].is_object() || reader.KeyFailed();
        for (RecordFields::Problem p : reader.Problems()) {
          p.field = "[" + std::to_string(i) + "]" + (p.field.empty() ? "" : "." + p.field);
          if (dropped) p.reason += "; the entry is dropped";
          problems.push_back(std::move(p));
        }
        if (!dropped) list.push_back(std::move(element));
      }
      out = std::move(list);
      return true;
    } else {
      if (!FitsScalar<T>(value)) return false;
      try {
        out = value.template get<T>();
        return true;
      } catch (const std::exception&) {
        return false;
      }
    }
  }

  // Empty when the entry is well-formed and of the type, else why not.
  static std::string EntryProblem(const nlohmann::json& entry, const std::string& type);
  static const nlohmann::json& EntryValue(const nlohmann::json& entry) { return entry["value"]; }
  static std::set<std::string, std::less<>> FailedFields(const Problems& problems);
  static std::set<std::string, std::less<>> Recovered(const std::set<std::string, std::less<>>& asked,
                                                      const Problems& again);

  // The file's object, or its last-good copy's when the file is missing or damaged (a
  // damaged file is moved aside). Sets *blocked when the file is there but could neither be
  // read nor set aside, so that a save does not overwrite what may still be the player's data.
  std::optional<Document> ReadFile(std::string_view file, bool* blocked = nullptr) const;
  std::optional<nlohmann::json> ReadLastGood(std::string_view file) const;
  // The value under the key in the last-good copy, when it is well-formed and of the type.
  std::optional<nlohmann::json> LastGoodEntry(std::string_view file, std::string_view key,
                                              const std::string& type) const;
  void MarkDamaged(std::string_view file, const Document& doc, const std::string& reason) const;
  std::optional<std::filesystem::path> PathOf(std::string_view file) const;
  static void LogUnreadable(std::string_view key, const std::string& type, std::string_view file,
                            std::string_view why, bool fromLastGood);
  static void LogProblems(std::string_view key, std::string_view file, const Problems& problems,
                          const std::set<std::string, std::less<>>& recovered);

  std::filesystem::path folder_;
  // Files copied aside as damaged: their next write keeps no last-good copy of them.
  mutable std::set<std::string, std::less<>> damaged_;
  // Files whose reading from the last-good copy has been announced.
  mutable std::set<std::string, std::less<>> fellBack_;
};

}  // namespace engine
