#pragma once
// Typed reading of a description's JSON values; every fault names the value's path
// ("giant.shapes[3].sphere.radius") and is thrown as a DescriptionError of the file.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace giantgen {

class JsonFields {
 public:
  JsonFields(const nlohmann::json& value, std::string file, std::string path);

  const nlohmann::json& value() const { return *value_; }
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }

  bool Has(const std::string& key) const;
  JsonFields At(const std::string& key) const;  // the key must be there
  JsonFields At(std::size_t index) const;
  std::size_t Size() const;  // of a list
  // Faults on keys the caller does not know, so a misspelt key is not silently ignored.
  void OnlyKeys(std::initializer_list<const char*> known) const;

  [[noreturn]] void Fail(const std::string& fault) const;

  std::string String() const;
  double Number() const;
  int Int() const;
  bool Bool() const;
  engine::Vector3 Vec3() const;
  engine::Vector3Int Vec3Int() const;
  engine::Color Color() const;  // [r, g, b] or [r, g, b, a], each 0..1
  std::vector<std::string> Strings() const;
  bool IsList() const;
  bool IsObject() const;
  bool IsString() const;

  std::string String(const std::string& key, std::string fallback) const;
  double Number(const std::string& key, double fallback) const;
  int Int(const std::string& key, int fallback) const;
  bool Bool(const std::string& key, bool fallback) const;
  engine::Vector3 Vec3(const std::string& key, engine::Vector3 fallback) const;

 private:
  const nlohmann::json* value_;
  std::string file_;
  std::string path_;
};

}  // namespace giantgen
